#pragma once

#include <QRect>

// Window layouts are given in twips; 15 twips make one pixel at 96 dpi.
namespace Twips {

constexpr int px(int twips)
{
    return (twips * 2 + 15) / 30;
}

inline QRect rect(int x, int y, int width, int height)
{
    return QRect(px(x), px(y), px(width), px(height));
}

} // namespace Twips
