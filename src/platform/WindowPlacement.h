#pragma once

#include <Qt>

class QWidget;

class WindowPlacement
{
public:
    // Centres a window on the screen it will appear on.
    static void centerOnScreen(QWidget* window);
    // The window the start's messages open over while it shows (the splash); nothing when there is none. Kept
    // here, so the message boxes, which know nothing of the start, find it.
    static void setStartupAnchor(QWidget* window);
    // Centres a window of the start (one with no shown window to belong to) over the start-up anchor while it
    // shows, else over the free area of the screen. The window itself is centred, not its frame: the frame is not
    // known before the window manager draws it, and a window placed by its own size stays where it is put.
    static void centerOverStartup(QWidget* window);
    // A dialog of one size: a title and a close button, and nothing to minimise or maximise it with.
    static constexpr Qt::WindowFlags fixedDialog()
    {
        return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
               Qt::WindowCloseButtonHint;
    }
};
