#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class PasswordHolder;
class Session;
class WorkingSet;
class QWidget;
struct SetKey;

// The File menu's commands on the whole set: encrypting it, removing the encryption, and putting a backup in
// its place. Each asks for the password (or the backup) and a Yes first, and changes all five files in one
// set transaction or none.
class ProtectionCommands : public QObject
{
    Q_OBJECT

public:
    ProtectionCommands(Session& session, WorkingSet& workingSet, PasswordHolder& holder, QWidget* window);

    void encrypt();
    void removeEncryption();
    void restoreBackup();

    // Once the set is encrypted, its older backups are sealed with its key (those sealed with 'previousKey', the
    // key of the password just changed, included); a backup that cannot be is removed after the user's Yes. What
    // was done, as sentences for the command's last message (empty when there was nothing to do). 'alreadySealed'
    // backups were sealed before the call, and count with the others.
    static QString sealOldBackups(Session& session, QWidget* window, const WorkingSet& workingSet,
                                  const SetKey* previousKey, int alreadySealed = 0);

Q_SIGNALS:
    // A backup has replaced the set: the run ends, and nothing of it may be written any more.
    void endRequested();

private:
    // The password typed again, then Yes to 'question'; false when either is not given (a wrong password is
    // said).
    bool confirmed(const QString& title, const QString& question);
    // The password typed again, in the data files' code page; nothing when it is not given or wrong (which is
    // said).
    std::optional<QByteArray> typedPassword(const QString& title);

    Session& m_session;
    WorkingSet& m_workingSet;
    PasswordHolder& m_holder;
    QWidget* m_window;
};
