#include "Prompter.h"

#include "platform/WindowPlacement.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>

#include <utility>

namespace {

// A box with no shown window to belong to is one of the start: nobody looks where a hidden or missing parent
// would put it, and the splash may lie over it. It opens centred over the splash (or the screen), stays above
// it, and takes the keyboard at once, so Enter, Esc and its mnemonics answer it.
template <class Box> class PlacedBox : public Box
{
public:
    template <class... Args>
    explicit PlacedBox(QWidget* parent, Args&&... args)
        : Box(std::forward<Args>(args)...), m_ofStartup(!parent || !parent->window()->isVisible())
    {
        if (m_ofStartup)
            Box::setWindowFlag(Qt::WindowStaysOnTopHint);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // After the box's own show: a message box takes its final size there.
        Box::showEvent(event);
        if (!m_ofStartup)
            return;
        WindowPlacement::centerOverStartup(this);
        Box::raise();
        Box::activateWindow();
    }

private:
    const bool m_ofStartup;
};

// A box of one size, at least as wide as its title needs beside the frame's own buttons, so "KESENOT" is never
// cut on a short message.
// The width a box needs to show its whole title beside the frame's own buttons.
int titleRoom(const QWidget& box)
{
    constexpr int kFrameButtons = 120;
    return box.fontMetrics().horizontalAdvance(box.windowTitle()) + kFrameButtons;
}

void shape(QMessageBox& box)
{
    box.setWindowFlags(WindowPlacement::fixedDialog() | (box.windowFlags() & Qt::WindowStaysOnTopHint));
    const int width = titleRoom(box);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
}

} // namespace

void MessageBoxPrompter::message(QWidget* parent, const QString& text, const QString& title, Icon icon)
{
    PlacedBox<QMessageBox> box(parent, icon == Icon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
                               title, text, QMessageBox::Ok, parent);
    shape(box);
    box.exec();
}

bool MessageBoxPrompter::question(QWidget* parent, const QString& text, const QString& title)
{
    PlacedBox<QMessageBox> box(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    shape(box);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> MessageBoxPrompter::password(QWidget* parent, const QString& text, const QString& title)
{
    PlacedBox<QInputDialog> box(parent, parent, WindowPlacement::fixedDialog());
    box.setObjectName(QStringLiteral("passwordQuestion"));
    box.setWindowTitle(title);
    box.setLabelText(text);
    box.setTextEchoMode(QLineEdit::Password);
    // Its layout sets the box's size, so the room for the whole title goes to the password field ("Encrypt Data
    // Files" was cut to "Encryp… Files").
    if (auto* field = box.findChild<QLineEdit*>()) {
        const QMargins margins = box.layout() ? box.layout()->contentsMargins() : QMargins();
        field->setMinimumWidth(titleRoom(box) - margins.left() - margins.right());
    }
    // "*" for every character, as in the password windows.
    box.setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}
