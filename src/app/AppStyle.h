#pragma once

// The look every window is laid out for: the windows have fixed places and sizes, so the font must be
// one whose size matches them on every desktop.
class AppStyle
{
public:
    static void apply();
};
