#include "SystemError.h"

#include <cstring>

QString SystemError::text(int code)
{
    // strerrordesc_np is the untranslated text; strerror follows LC_MESSAGES.
    if (const char* english = ::strerrordesc_np(code))
        return QString::fromLatin1(english);
    return QStringLiteral("error %1").arg(code);
}

QString SystemError::about(const QString& path, int code)
{
    return QStringLiteral("%1: %2").arg(path, text(code));
}
