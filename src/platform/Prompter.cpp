#include "Prompter.h"

#include "platform/WindowPlacement.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// A box of one size, at least as wide as its title needs beside the frame's own buttons, so "KESENOT" is never
// cut on a short message.
void shape(QMessageBox& box)
{
    box.setWindowFlags(WindowPlacement::fixedDialog());
    constexpr int kFrameButtons = 120;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kFrameButtons;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
}

} // namespace

void MessageBoxPrompter::message(QWidget* parent, const QString& text, const QString& title, Icon icon)
{
    QMessageBox box(icon == Icon::Information ? QMessageBox::Information : QMessageBox::NoIcon, title, text,
                    QMessageBox::Ok, parent);
    shape(box);
    box.exec();
}

bool MessageBoxPrompter::question(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    shape(box);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> MessageBoxPrompter::password(QWidget* parent, const QString& text, const QString& title)
{
    QInputDialog box(parent, WindowPlacement::fixedDialog());
    box.setObjectName(QStringLiteral("passwordQuestion"));
    box.setWindowTitle(title);
    box.setLabelText(text);
    box.setTextEchoMode(QLineEdit::Password);
    // "*" for every character, as in the password windows.
    box.setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}
