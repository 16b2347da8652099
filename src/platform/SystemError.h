#pragma once

#include <QString>

// The text of a system error number, in English whatever the user's language: the messages around it are
// English, and a mixed sentence helps nobody.
class SystemError
{
public:
    static QString text(int code);
    // "<path>: <text>".
    static QString about(const QString& path, int code);
};
