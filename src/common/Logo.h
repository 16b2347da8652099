#pragma once

#include <QIcon>
#include <QPixmap>

// The program's logo, drawn in code so every window and the splash share one picture.
class Logo
{
public:
    static QPixmap pixmap(int size);
    static QIcon icon();
};
