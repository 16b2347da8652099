#pragma once

class QWidget;

class WindowPlacement
{
public:
    // Centres a window on the screen it will appear on.
    static void centerOnScreen(QWidget* window);
};
