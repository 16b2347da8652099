#pragma once

#include <QString>
#include <QUrl>

// Where the update and message servers are, from the settings file kesenot.conf (INI). Nothing is built in:
// without settings the update check finds no server and a message cannot be sent.
//
//   [update]
//   server=http://example.org          the host of /KESENOT/versiyon.txt and /KESENOT/kesenotsetup.zip
//   [message]
//   server=ftp://example.org:21         the FTP server messages are uploaded to
//   user=...
//   password=...
class OnlineSettings
{
public:
    static QString defaultPath(); // $XDG_CONFIG_HOME/kesenot/kesenot.conf
    static OnlineSettings load(const QString& path);

    QUrl updateServer;
    QUrl messageServer;
    QString messageUser;
    QString messagePassword;

    QUrl versionFile() const;                     // <update server>/KESENOT/versiyon.txt
    QUrl setupArchive() const;                    // <update server>/KESENOT/kesenotsetup.zip
    QUrl messageFile(const QString& stamp) const; // <message server>/httpdocs/KESENOT/<stamp>.txt
};
