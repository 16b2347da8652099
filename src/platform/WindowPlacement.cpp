/*
 * Places windows: one function centres a window's frame on its screen, another centres a window
 * over a shared start-up anchor or over the primary screen's free area.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

QPointer<QWidget>& startupAnchor()
{
    // A QPointer turns null when the widget is destroyed, so an anchor that is gone falls through
    // to the screen.
    static QPointer<QWidget> anchor;
    return anchor;
}

} // namespace

void WindowPlacement::centerOnScreen(QWidget* window)
{
    // A window not yet on a screen is centred on the primary one; with no screen at all it is left
    // where it is.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void WindowPlacement::setStartupAnchor(QWidget* window)
{
    startupAnchor() = window;
}

void WindowPlacement::centerOverStartup(QWidget* window)
{
    QRect area;
    if (QWidget* anchor = startupAnchor(); anchor && anchor->isVisible()) {
        area = anchor->geometry();
    } else {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->availableGeometry();
    }
    // For example, a 400×300 window over an area centred on (960, 540) gets its top-left corner at
    // (761, 391).
    QRect placed(QPoint(), window->size());
    placed.moveCenter(area.center());
    window->setGeometry(placed);
}
