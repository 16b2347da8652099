#pragma once

#include <QLineEdit>
#include <QString>

// Text boxes that show a value: a text longer than the box is shown from its start (its first digits),
// not scrolled to its end as QLineEdit::setText leaves it.
namespace TextBox {

inline void showFromStart(QLineEdit* box, const QString& text)
{
    box->setText(text);
    box->setCursorPosition(0);
}

} // namespace TextBox
