/*
 * Builders that create a widget owned by its parent, place it at a fixed geometry and give it the
 * palette, name and font its role needs. EnterFilter, installed by enterPresses, turns Enter in
 * any widget into a click on a chosen button.
 */
#include "Widgets.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class EnterFilter : public QObject
{
public:
    // Parented to the box, so the filter is deleted along with it.
    EnterFilter(QWidget* box, QPushButton* button) : QObject(box), m_button(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_button->click();
                // The key is swallowed, so the box itself does not also act on Enter.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton* m_button;
};

} // namespace

namespace Widgets {

QLabel* label(const QString& text, QWidget* parent, const QRect& geometry, const QString& name, Qt::Alignment alignment,
              bool wrap)
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setGeometry(geometry);
    l->setAlignment(alignment);
    l->setWordWrap(wrap);
    return l;
}

QLineEdit* totalBox(const QString& name, QWidget* parent, const QRect& geometry, const QColor& background,
                    const QColor& text)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setGeometry(geometry);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, text);
    box->setPalette(p);
    return box;
}

QLabel* unreadableNote(const QString& name, QWidget* parent, const QRect& geometry)
{
    QLabel* l = label(QString(), parent, geometry, name, Qt::AlignRight | Qt::AlignVCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    QFont bold = l->font();
    bold.setBold(true);
    // Small bold red text, right-aligned, so the note fits beside its total box.
    bold.setPointSizeF(7);
    l->setFont(bold);
    l->setToolTip(QStringLiteral("These amounts are not numbers with this machine's decimal separator, so the total "
                                 "leaves them out. Correct them in their entry windows."));
    return l;
}

QLabel* statusLine(const QString& text, QWidget* parent, const QRect& geometry, const QString& name)
{
    QLabel* l = label(text, parent, geometry, name, Qt::AlignCenter);
    // Without auto fill the Window colour is never painted and the black background would not
    // show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::yellow);
    l->setPalette(p);
    return l;
}

QPushButton* button(const QString& text, const QString& name, QWidget* parent, const QRect& geometry)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Not auto-default: taking focus does not make this button the one Enter presses in a dialog.
    b->setAutoDefault(false);
    b->setGeometry(geometry);
    return b;
}

void enterPresses(QWidget* box, QPushButton* button)
{
    box->installEventFilter(new EnterFilter(box, button));
}

} // namespace Widgets
