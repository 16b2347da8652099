/*
 * Runs the start-up password window. load() decides how the data file set opens, which may mean
 * refusing it and offering a backup that opens. It offers changes kept from an earlier run and
 * loads the main window. confirm() checks the typed password against the main window's password
 * line. For an encrypted set, confirm() first derives a key, unlocks the set, then loads. m_done
 * marks that the window has finished, whether by opening, cancelling or ending the program; once
 * it is set, confirm and cancel do nothing. Cancelling deletes the working copies before the
 * program ends.
 */
#include "PasswordCheckDialog.h"

#include "common/BackgroundTask.h"
#include "common/BusyCursor.h"
#include "common/CodePageFilter.h"
#include "common/Logo.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/Widgets.h"
#include "platform/CodePage.h"
#include "protection/BackupRestoreDialog.h"
#include "protection/PasswordHolder.h"
#include "store/Backups.h"
#include "store/Scrambler.h"
#include "store/SetOpening.h"
#include "store/UnsavedChanges.h"
#include "store/WorkingSet.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <map>
#include <sodium.h>

PasswordCheckDialog::PasswordCheckDialog(Session& session, WorkingSet& workingSet,
                                         std::function<PasswordHolder*()> loadMainWindow, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_session(session), m_workingSet(workingSet),
      m_loadMainWindow(std::move(loadMainWindow))
{
    setObjectName(QStringLiteral("ŞİFREKONTROL"));
    setWindowTitle(QStringLiteral("KESENOT"));
    setWindowIcon(Logo::icon());
    setFixedSize(Twips::px(6465), Twips::px(2175));

    auto* frame = new QGroupBox(QStringLiteral("KESENOT - PASSWORD CHECK"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    frame->setGeometry(Twips::rect(360, 240, 5775, 1695));
    // Child widgets inherit the group box's bold font, so each child is set back to this normal
    // font by hand.
    QFont normal = font();
    normal.setBold(false);

    m_initialPasswordHint = new QLabel(QStringLiteral("First password is (kuzgun)"), frame);
    m_initialPasswordHint->setObjectName(QStringLiteral("Label2"));
    m_initialPasswordHint->setFont(normal);
    m_initialPasswordHint->setGeometry(Twips::rect(240, 360, 4335, 255));

    auto* prompt = new QLabel(QStringLiteral("Please enter your password..."), frame);
    prompt->setObjectName(QStringLiteral("Label1"));
    prompt->setFont(normal);
    prompt->setWordWrap(true);
    prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    prompt->setGeometry(Twips::rect(240, 720, 1695, 495));

    m_passwordBox = new QLineEdit(frame);
    m_passwordBox->setObjectName(QStringLiteral("Text1"));
    m_passwordBox->setFont(normal);
    m_passwordBox->setEchoMode(QLineEdit::Password);
    m_passwordBox->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    m_passwordBox->setGeometry(Twips::rect(2040, 720, 2535, 285));
    CodePageFilter::attach(m_passwordBox);

    auto* okButton =
        Widgets::button(QStringLiteral("OK"), QStringLiteral("Command1"), frame, Twips::rect(720, 1200, 2175, 375));
    okButton->setFont(normal);
    auto* cancelButton = Widgets::button(QStringLiteral("CANCEL"), QStringLiteral("Command2"), frame,
                                         Twips::rect(3240, 1200, 2175, 375));
    cancelButton->setFont(normal);

    // Tab goes from the password box to OK, then CANCEL.
    setTabOrder(m_passwordBox, okButton);
    setTabOrder(okButton, cancelButton);

    connect(okButton, &QPushButton::clicked, this, &PasswordCheckDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &PasswordCheckDialog::cancel);
    // Enter in the password box checks the password, like OK.
    connect(m_passwordBox, &QLineEdit::returnPressed, this, &PasswordCheckDialog::confirm);
}

// Can be called again after a restore: the header is reset and the decision is made afresh from
// the files now in place.
bool PasswordCheckDialog::load()
{
    m_sealHeader.reset();
    const SetOpening::Decision decision = SetOpening::decide(m_workingSet.files());
    // When refuse restores a backup, load starts over on the restored files. The recursion ends
    // once a decision does not refuse, or refuse gives false.
    if (decision.action == SetOpening::Decision::Action::Refuse) {
        if (refuse(decision))
            return load();
        return false;
    }
    // Working copies are removed before anything else reads the set, when the decision calls for
    // it.
    if (decision.removeWorkingCopies)
        m_workingSet.deleteWorkingCopies();
    // An encrypted set loads nothing yet; the main window waits until openEncryptedSet has
    // unlocked the set with the typed password.
    if (decision.action == SetOpening::Decision::Action::AskForKey) {
        m_sealHeader = decision.header;
        m_initialPasswordHint->hide();
        m_passwordBox->setFocus();
        return true;
    }

    // Kept changes are put in place before the main window loads, so it reads the files they
    // produce.
    if (!offerKeptChanges())
        return false;
    m_main = m_loadMainWindow();
    // With no main window, or a session that ended while loading, the window is done and confirm
    // does nothing more.
    if (!m_main || m_session.hasEnded()) {
        m_done = true;
        return false;
    }
    // The password line is set only after the main window has loaded.
    m_workingSet.setPasswordLine(decision.passwordLine);

    if (!decision.showHint)
        m_initialPasswordHint->hide();
    m_passwordBox->setFocus();
    return true;
}

// Shows why the set was refused, then offers the newest backup that opens. Gives true only when
// that backup was restored; the caller then loads again. Every other path ends the program with
// code 1.
bool PasswordCheckDialog::refuse(const SetOpening::Decision& decision)
{
    const SetOpening::Refusal& refusal = *decision.refusal;
    m_session.prompter().message(this, SetOpening::message(refusal, m_session.places().dataFolder()));

    if (const auto backup = backupThatOpens(decision.encrypted)) {
        // The file that does not belong is named only when the set's passwords differ.
        const QString which = refusal.reason == DataFileSet::SetCheck::Reason::PasswordsDiffer
                                  ? QStringLiteral("%1 does not belong with the other data files. ")
                                        .arg(DataFileSet::fileName(refusal.file))
                                  : QString();
        const bool restore = m_session.prompter().question(
            this, which + QStringLiteral("KESENOT can put the newest backup of the data files that opens whole, of "
                                         "%1, in their place; the files now in the data folder are kept as a backup "
                                         "of their own.\n\nRestore that backup?")
                              .arg(BackupRestoreDialog::describe(m_session, *backup)));
        if (restore) {
            // The name is recorded before the restore is tried, and these names go to
            // backupsToOffer on later searches. So a backup that failed is not offered again after
            // a reload.
            m_triedBackups.append(backup->name);
            QString error;
            if (Backups::restore(m_session.places(), *backup, m_session.clock().now(), &error))
                return true;
            m_session.prompter().message(
                this, QStringLiteral("The backup could not be restored; the data folder is as it was.\n\n") + error);
        }
    } else if (Backups::anyMade(m_session.places())) {
        // When no backup was ever made, nothing is said of backups: the refusal message stands
        // alone before the program ends.
        m_session.prompter().message(this, QStringLiteral("No backup of the data files opens whole, so KESENOT has "
                                                          "none to put in their place. KESENOT ends now."));
    }
    end(1);
    return false;
}

// Walks the backups from backupsToOffer in the order given and returns the first that opens. An
// unencrypted one is returned at once. For an encrypted one, one password is typed for all of
// them. A key is derived once for each distinct seal header and reused by every backup that shares
// it. The password bytes are zeroed on every way out.
std::optional<Backups::Entry> PasswordCheckDialog::backupThatOpens(bool refusedEncrypted)
{
    const Places& places = m_session.places();
    // One password for the encrypted backups, and one key for each header it is tried with.
    std::optional<QByteArray> password;
    bool noPassword = false;
    std::map<QByteArray, std::unique_ptr<SetKey>> keys;
    // Zeroes the typed password and drops every derived key, since keys made from a wrong password
    // open nothing.
    const auto forget = [&] {
        if (password)
            sodium_memzero(password->data(), size_t(password->size()));
        password.reset();
        keys.clear();
    };
    for (const Backups::Entry& backup : SetOpening::backupsToOffer(places, refusedEncrypted, m_triedBackups)) {
        if (!backup.encrypted) {
            forget();
            return backup;
        }
        // A password prompt that was cancelled skips every later encrypted backup without asking
        // again; unencrypted ones are still returned.
        while (!noPassword) {
            if (!password) {
                const std::optional<QString> typed = m_session.prompter().password(
                    this, QStringLiteral("The backup of %1 is encrypted. Type its password, so that KESENOT can "
                                         "check that it opens whole:")
                              .arg(BackupRestoreDialog::describe(m_session, backup)));
                if (!typed) {
                    noPassword = true;
                    break;
                }
                password = CodePage::encode(*typed);
            }
            // Keyed by the header bytes, so backups sealed with the same header share one derived
            // key.
            std::unique_ptr<SetKey>& key = keys[backup.header.bytes()];
            if (!key) {
                BusyCursor busy;
                // Local copies, so the task's lambda captures values that stay alive while it
                // runs.
                const QByteArray line = *password;
                const SealHeader header = backup.header;
                key = BackgroundTask::run([&] { return Backups::deriveBackupKey(line, header); });
                // The session can end while the key is derived; the search then stops with nothing
                // found.
                if (m_session.hasEnded()) {
                    forget();
                    return std::nullopt;
                }
            }
            if (!key)
                break; // not enough memory for this one's key
            const DataFileSet::Unlock outcome = SetOpening::backupOpens(places, backup, *key, *password);
            if (outcome == DataFileSet::Unlock::Opened) {
                forget();
                return backup;
            }
            // Any outcome other than a wrong password moves on to the next backup without asking
            // again.
            if (outcome != DataFileSet::Unlock::WrongPassword)
                break; // damaged, or not whole
            m_session.prompter().message(this, QStringLiteral("Password is incorrect... PLease check it."));
            // After a wrong password, the password and keys are forgotten, so the loop asks again
            // for the same backup.
            forget();
        }
    }
    forget();
    return std::nullopt;
}

// Offers each set of changes kept from an earlier run, one at a time. No sets them aside. Yes puts
// them in place, and a refusal there also sets them aside. Gives false only when putting them in
// place failed; the program has then ended with code 1.
bool PasswordCheckDialog::offerKeptChanges()
{
    const QString dataFolder = m_session.places().dataFolder();
    for (const UnsavedChanges::Kept& kept : UnsavedChanges::waiting(m_session.places())) {
        const QString since = m_session.rules().dateText(kept.since.date()) + QLatin1Char(' ') +
                              kept.since.time().toString(QStringLiteral("HH:mm"));
        const bool putInPlace = m_session.prompter().question(
            this, QStringLiteral("Changes from %1 on were not saved: the data folder %2 refused them when KESENOT ran "
                                 "last, and they were kept in %3.\n\nPut them in place of the data files now? No "
                                 "keeps them aside there, and KESENOT does not offer them again.")
                      .arg(since, dataFolder, kept.path));
        // Shared by adoption and setting aside. A Refused outcome's text is copied into the
        // message prefix before setAside can overwrite it.
        QString error;
        const auto setAside = [&](const QString& why) {
            QString aside;
            // If setting aside fails, the changes stay where they are, and the next start offers
            // them again.
            if (UnsavedChanges::setAside(kept, &aside, &error)) {
                m_session.prompter().message(
                    this,
                    why + QStringLiteral("The changes stay in %1; KESENOT does not offer them again.").arg(aside));
            } else {
                m_session.prompter().message(this, why + QStringLiteral("The changes stay in %1 and are offered again "
                                                                        "at the next start.\n\n%2")
                                                             .arg(kept.path, error));
            }
        };
        if (!putInPlace) {
            setAside(QString());
            continue;
        }
        switch (m_workingSet.adoptKeptChanges(kept, &error)) {
        case UnsavedChanges::Adopt::Adopted:
            break;
        case UnsavedChanges::Adopt::Refused:
            setAside(QStringLiteral("The kept changes cannot be put in place; the data files are as they were.\n\n") +
                     error + QStringLiteral("\n\n"));
            break;
        // Failed leaves the changes in their place for the next start and ends at once; later kept
        // sets are not offered.
        case UnsavedChanges::Adopt::Failed:
            m_session.prompter().message(
                this, QStringLiteral("The kept changes could not be put in place; the data files are as they were, "
                                     "and the changes stay in %1 for the next start.\n\n%2")
                          .arg(kept.path, error));
            end(1);
            return false;
        }
    }
    return true;
}

// m_done is set first, so the hide and any close that follows never run the cancel path.
void PasswordCheckDialog::end(int exitCode)
{
    m_done = true;
    hide();
    m_session.endProgram(exitCode);
}

void PasswordCheckDialog::confirm()
{
    if (m_done)
        return;
    // An encrypted set is unlocked on the first confirm, before any main window exists.
    if (m_sealHeader && !m_main) {
        openEncryptedSet();
        return;
    }
    // No main window means load failed or has not run, so OK does nothing.
    if (!m_main)
        return;
    // The typed text is scrambled and compared with the main window's password line.
    if (Scrambler::scramblePassword(m_passwordBox->text()) == m_main->passwordLine())
        openMainWindow();
    else
        tryAgain();
}

void PasswordCheckDialog::openMainWindow()
{
    // Set before close(), so closeEvent does not treat this close as a cancel.
    m_done = true;
    m_main->showMainWindow();
    close();
}

void PasswordCheckDialog::tryAgain()
{
    m_session.prompter().message(this, QStringLiteral("Password is incorrect... PLease check it."));
    m_passwordBox->clear();
    m_passwordBox->setFocus();
}

// Derives the key from the typed password and unlocks the set with it. The outcome goes to
// SetOpening::afterUnlock to decide what follows; on success it loads the main window and opens
// it. The header stays stored, so after a wrong password the next confirm derives again.
void PasswordCheckDialog::openEncryptedSet()
{
    QByteArray typed = CodePage::encode(m_passwordBox->text());
    // The box is emptied as soon as its text is read; the only copy left is the encoded bytes,
    // zeroed below.
    m_passwordBox->clear();
    std::unique_ptr<SetKey> key;
    {
        BusyCursor busy;
        // The box is disabled while the key is derived, so no typing or Enter in it starts another
        // attempt.
        m_passwordBox->setEnabled(false);
        const SealHeader header = *m_sealHeader;
        key = BackgroundTask::run([&] { return SealedFile::deriveKey(typed, header); });
        m_passwordBox->setEnabled(true);
    }
    // If the session ended during the derivation, the bytes are zeroed and nothing else is
    // touched.
    if (m_session.hasEnded()) {
        sodium_memzero(typed.data(), size_t(typed.size()));
        return;
    }
    const DataFileSet::UnlockResult result = m_workingSet.unlock(typed, std::move(key));
    const SetOpening::Decision decision = SetOpening::afterUnlock(result, typed);
    // The typed bytes go; the set keeps its password line once it has opened.
    sodium_memzero(typed.data(), size_t(typed.size()));

    switch (decision.action) {
    case SetOpening::Decision::Action::WrongPassword:
        tryAgain();
        return;
    case SetOpening::Decision::Action::End:
        m_session.prompter().message(this, decision.message);
        end(1);
        return;
    case SetOpening::Decision::Action::Refuse:
        // A restored backup is loaded afresh; if that load does not succeed, the window hides.
        // When refuse gives false it has already ended the program.
        if (refuse(decision) && !load())
            hide();
        return;
    case SetOpening::Decision::Action::Open:
    // Both go on to open the set.
    case SetOpening::Decision::Action::AskForKey:
        break;
    }
    // The program has already ended here, so the window only hides.
    if (!offerKeptChanges()) {
        hide();
        return;
    }
    m_main = m_loadMainWindow();
    if (!m_main || m_session.hasEnded()) {
        m_done = true;
        return;
    }
    // The password line comes from the decision made after the unlock.
    m_workingSet.setPasswordLine(decision.passwordLine);
    openMainWindow();
}

void PasswordCheckDialog::cancel()
{
    if (m_done)
        return;
    // m_done is set before anything else, so a close event raised by what follows does not cancel
    // a second time.
    m_done = true;
    // Working copies go before the program ends, so none is left behind.
    m_workingSet.deleteWorkingCopies();
    hide();
    m_session.endProgram(0);
}

void PasswordCheckDialog::closeEvent(QCloseEvent* event)
{
    // A close that is not the right password (the desktop closing the window, a log-off) acts as CANCEL,
    // so no plain working copy is left and no hidden main window stays running.
    if (!m_done)
        cancel();
    event->accept();
}

void PasswordCheckDialog::reject()
{
    // Escape is CANCEL, as in every other window with one.
    cancel();
}

void PasswordCheckDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // The outline is 120 twips in from the left and top, and ends at 6360 by 2040 twips, inside
    // the fixed 6465 by 2175 size.
    p.drawRect(QRect(QPoint(Twips::px(120), Twips::px(120)), QPoint(Twips::px(6360), Twips::px(2040))));
}
