#pragma once

#include <QUrl>

// Hands an address to the desktop's default handler (the browser); returns at once.
class DesktopShell
{
public:
    virtual ~DesktopShell() = default;
    virtual bool openUrl(const QUrl& url) = 0;
};

class SystemDesktopShell : public DesktopShell
{
public:
    bool openUrl(const QUrl& url) override;
};
