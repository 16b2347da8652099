#pragma once

#include <QString>

#include <optional>

// The two folders of the program: the data folder with the at-rest files and AYIRAC.MDF, and the private
// work folder with the working copies, AKTARMA, MESAJ and the lock of the running copy.
class Places
{
public:
    Places(QString dataFolder, QString workFolder);

    // $XDG_DATA_HOME/kesenot (or ~/.local/share/kesenot), unless a folder was given on the command line.
    static QString defaultDataFolder();
    // $XDG_RUNTIME_DIR/kesenot, or /tmp/kesenot-<uid> where that variable is unset.
    static QString defaultWorkFolder();

    QString dataFolder() const { return m_dataFolder; }
    QString workFolder() const { return m_workFolder; }
    QString dataPath(const QString& name) const;
    QString workPath(const QString& name) const;

    // Creates the work folder owner-only, or checks that the existing one is a real folder of this user
    // that nobody else can enter. Returns a message for the user when it is not.
    std::optional<QString> prepareWorkFolder() const;
    // Creates the data folder owner-only when missing; returns a message when it cannot be used.
    std::optional<QString> prepareDataFolder() const;

private:
    QString m_dataFolder;
    QString m_workFolder;
};
