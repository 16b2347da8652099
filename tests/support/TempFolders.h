#pragma once

#include "platform/Places.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// A data folder, a private work folder and a state folder inside one temporary folder, removed afterwards.
class TempFolders
{
public:
    TempFolders();

    bool isValid() const { return m_root.isValid(); }
    QString root() const { return m_root.path(); }
    QString dataFolder() const { return m_root.path() + QStringLiteral("/data"); }
    QString workFolder() const { return m_root.path() + QStringLiteral("/work"); }
    QString stateFolder() const { return m_root.path() + QStringLiteral("/state"); }
    Places places() const { return Places(dataFolder(), workFolder(), stateFolder()); }

    // The permission bits of a file or folder, as in chmod (0600), or -1 when it does not exist.
    static int mode(const QString& path);
    static QByteArray readAll(const QString& path);
    static void writeAll(const QString& path, const QByteArray& content);
    // The plain lines of an at-rest file.
    static QList<QByteArray> unscrambledLines(const QString& path);
    // Writes an at-rest file from plain lines.
    static void writeScrambled(const QString& path, const QList<QByteArray>& plainLines);

private:
    QTemporaryDir m_root;
};
