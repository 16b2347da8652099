#pragma once

#include <Qt>

class QWidget;

class WindowPlacement
{
public:
    // Centres a window on the screen it will appear on.
    static void centerOnScreen(QWidget* window);
    // A dialog of one size: a title and a close button, and nothing to minimise or maximise it with.
    static constexpr Qt::WindowFlags fixedDialog()
    {
        return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
               Qt::WindowCloseButtonHint;
    }
};
