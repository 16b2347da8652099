#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The small widgets every window builds the same way.
namespace Widgets {

// A label at a place; named when 'name' is not empty.
QLabel* label(const QString& text, QWidget* parent, const QRect& geometry, const QString& name = QString(),
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, bool wrap = false);
// A read-only box for a total.
QLineEdit* totalBox(const QString& name, QWidget* parent, const QRect& geometry, const QColor& background,
                    const QColor& text = Qt::black);
// The red note beside a total that names the amounts left out of it; empty while none is.
QLabel* unreadableNote(const QString& name, QWidget* parent, const QRect& geometry);
// A status line of the online windows: centred, yellow on black.
QLabel* statusLine(const QString& text, QWidget* parent, const QRect& geometry, const QString& name);
// A push button that Enter in a box does not press by itself.
QPushButton* button(const QString& text, const QString& name, QWidget* parent, const QRect& geometry);
// Enter in a box that does not report it itself (a date box, a drop-down list) presses 'button', as Enter
// in a text box of an entry window presses OK.
void enterPresses(QWidget* box, QPushButton* button);

} // namespace Widgets
