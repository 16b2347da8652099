/*
 * Forwards the address to QDesktopServices and returns whether the desktop accepted it.
 */
#include "DesktopShell.h"

#include <QDesktopServices>

bool SystemDesktopShell::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
