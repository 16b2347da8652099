#pragma once

#include <QString>

#include <optional>

// The folders of the program: the data folder with the at-rest files and AYIRAC.MDF, the private work folder
// with the working copies, AKTARMA, MESAJ and the lock of the running copy, and the state folder where changes
// the data folder refused wait for the user's word.
class Places
{
public:
    // Without a state folder, the default one.
    Places(QString dataFolder, QString workFolder, QString stateFolder = QString());

    // $XDG_DATA_HOME/kesenot (or ~/.local/share/kesenot), unless a folder was given on the command line.
    static QString defaultDataFolder();
    // $XDG_RUNTIME_DIR/kesenot, or /tmp/kesenot-<uid> where that variable is unset.
    static QString defaultWorkFolder();
    // $XDG_STATE_HOME/kesenot, or ~/.local/state/kesenot: kept across log-offs and restarts, unlike the work
    // folder.
    static QString defaultStateFolder();

    QString dataFolder() const { return m_dataFolder; }
    QString workFolder() const { return m_workFolder; }
    QString stateFolder() const { return m_stateFolder; }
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
    QString m_stateFolder;
};
