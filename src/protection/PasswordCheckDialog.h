#pragma once

#include "store/Backups.h"
#include "store/DataFileSet.h"
#include "store/SetOpening.h"

#include <QDialog>

#include <functional>
#include <optional>

class Session;
class WorkingSet;
class PasswordHolder;
class QLabel;
class QLineEdit;
class QPushButton;

// The password window of the start-up chain. Before it is shown it checks the data file set and hands the
// stored password line to the main window, which loads it (hidden). The right password shows the main
// window; CANCEL, or any other close, removes the working copies and ends the program. An encrypted set can only
// be opened with its password, so there the main window is loaded once the password has opened every file.
// A set that cannot be opened is refused with its reason, and the newest backup is offered in its place.
class PasswordCheckDialog : public QDialog
{
    Q_OBJECT

public:
    // 'loadMainWindow' creates the main window and runs its Load; it returns null when that ended the program.
    PasswordCheckDialog(Session& session, WorkingSet& workingSet, std::function<PasswordHolder*()> loadMainWindow,
                        QWidget* parent = nullptr);

    // The set check; false when it ended the program, and the window must not be shown then.
    bool load();

    void confirm();
    void cancel();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The right password: the main window is shown and this window closes.
    void openMainWindow();
    // A wrong one: said, and the box emptied for another try.
    void tryAgain();
    // The encrypted set's key from the typed password, then the main window.
    void openEncryptedSet();
    // The set cannot be opened: its reason is shown and the newest backup offered. True when the backup was
    // put in place and the start goes on with it.
    bool refuse(const SetOpening::Decision& decision);
    // The first backup that opens whole and may take the refused set's place, of those offered; an encrypted
    // backup is opened with the password asked for.
    std::optional<Backups::Entry> backupThatOpens(bool refusedEncrypted);
    void end(int exitCode);
    // Changes an earlier run could not save wait for the user's word before anything is loaded; false when the
    // run ends.
    bool offerKeptChanges();

    Session& m_session;
    WorkingSet& m_workingSet;
    std::function<PasswordHolder*()> m_loadMainWindow;
    PasswordHolder* m_main = nullptr;
    bool m_done = false;
    // The header the five encrypted files share; none for a scrambled set.
    std::optional<SealHeader> m_sealHeader;
    // The backups put in place in this run: one that is refused in its turn is not offered again.
    QStringList m_triedBackups;

    QLabel* m_initialPasswordHint = nullptr;
    QLineEdit* m_passwordBox = nullptr;
};
