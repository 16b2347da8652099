/*
 * Reads the online features' server addresses and message account from an INI file and derives the
 * full URLs the dialogs use. Every URL helper goes through under, so an unset or host-less server
 * gives an empty URL for every feature that depends on it.
 */
#include "OnlineSettings.h"

#include <QDir>
#include <QSettings>

namespace {

QUrl under(const QUrl& server, const QString& path)
{
    if (!server.isValid() || server.isEmpty() || server.host().isEmpty())
        return QUrl();
    QUrl url = server;
    QString base = url.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    return url;
}

} // namespace

QString OnlineSettings::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative or unset XDG_CONFIG_HOME is ignored in favour of ~/.config.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/kesenot/kesenot.conf");
}

OnlineSettings OnlineSettings::load(const QString& path)
{
    // Missing keys read as empty strings, which become empty URLs and so turn the matching feature
    // off.
    const QSettings file(path, QSettings::IniFormat);
    OnlineSettings s;
    s.updateServer = QUrl(file.value(QStringLiteral("update/server")).toString());
    s.messageServer = QUrl(file.value(QStringLiteral("message/server")).toString());
    s.messageUser = file.value(QStringLiteral("message/user")).toString();
    s.messagePassword = file.value(QStringLiteral("message/password")).toString();
    return s;
}

QUrl OnlineSettings::versionFile() const
{
    return under(updateServer, QStringLiteral("/KESENOT/versiyon.txt"));
}

QUrl OnlineSettings::setupArchive() const
{
    return under(updateServer, QStringLiteral("/KESENOT/kesenotsetup.zip"));
}

QUrl OnlineSettings::messageFile(const QString& stamp) const
{
    return under(messageServer, QStringLiteral("/httpdocs/KESENOT/") + stamp + QStringLiteral(".txt"));
}
