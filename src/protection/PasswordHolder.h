#pragma once

#include <QString>

// What the password windows need of the main window: the set's password line as read at rest
// (OKUNANŞİFRE), which the working set holds, and a way to make the main window visible.
class PasswordHolder
{
public:
    virtual ~PasswordHolder() = default;
    virtual QString passwordLine() const = 0;
    virtual void showMainWindow() = 0;
};
