#pragma once

#include <QObject>
#include <QString>

class PasswordHolder;
class Session;
class WorkingSet;
class QWidget;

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

Q_SIGNALS:
    // A backup has replaced the set: the run ends, and nothing of it may be written any more.
    void endRequested();

private:
    // The password typed again, then Yes to 'question'; false when either is not given (a wrong password is
    // said).
    bool confirmed(const QString& title, const QString& question);

    Session& m_session;
    WorkingSet& m_workingSet;
    PasswordHolder& m_holder;
    QWidget* m_window;
};
