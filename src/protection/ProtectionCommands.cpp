/*
 * Runs the File menu's set-wide commands (encrypting, removing encryption, restoring a backup) and
 * seals older backups with the set's key. Each command first checks the set's at-rest form, then
 * has typedPassword re-check the password against the main window's stored line, then asks for a
 * Yes before touching the working set or the data folder. Slow work (deriving a key, reading a
 * backup) runs through BackgroundTask under a BusyCursor; afterwards the session's hasEnded is
 * checked, because the run may have ended while it waited. A successful restore seals the working
 * set and emits endRequested so the run stops.
 */
#include "ProtectionCommands.h"

#include "common/BackgroundTask.h"
#include "common/BusyCursor.h"
#include "common/Session.h"
#include "platform/CodePage.h"
#include "protection/BackupRestoreDialog.h"
#include "protection/PasswordHolder.h"
#include "store/Backups.h"
#include "store/Scrambler.h"
#include "store/WorkingSet.h"

#include <sodium.h>

ProtectionCommands::ProtectionCommands(Session& session, WorkingSet& workingSet, PasswordHolder& holder,
                                       QWidget* window)
    : QObject(window), m_session(session), m_workingSet(workingSet), m_holder(holder), m_window(window)
{}

// The typed text is never compared directly: it is scrambled and matched against the holder's
// password line. Cancelling returns nothing silently; a wrong password is reported first and then
// returns nothing.
std::optional<QByteArray> ProtectionCommands::typedPassword(const QString& title)
{
    const std::optional<QString> typed =
        m_session.prompter().password(m_window, QStringLiteral("Your password"), title);
    if (!typed)
        return std::nullopt;
    // The right password goes back in the data files' code page, as the bytes that key and backup
    // work need.
    if (Scrambler::scramblePassword(*typed) != m_holder.passwordLine()) {
        m_session.prompter().message(m_window, QStringLiteral("Your password is wrong..."));
        return std::nullopt;
    }
    return CodePage::encode(*typed);
}

bool ProtectionCommands::confirmed(const QString& title, const QString& question)
{
    // The && short-circuits, so the Yes/No question is asked only after the right password.
    return typedPassword(title) && m_session.prompter().question(m_window, question, title);
}

QString ProtectionCommands::sealOldBackups(Session& session, QWidget* window, const WorkingSet& workingSet,
                                           const SetKey* previousKey, int alreadySealed)
{
    // An unencrypted set has no key, so there is nothing to seal and the result is empty.
    const SetKey* key = workingSet.form().key();
    if (!key)
        return {};
    Prompter& prompter = session.prompter();
    // The immediately called lambda keeps the busy cursor only around sealAll, not around the
    // questions that follow.
    Backups::Sealing sealing = [&] {
        BusyCursor busy;
        return Backups::sealAll(session.places(), *key, workingSet.passwordLine(), previousKey);
    }();
    // Backups the caller sealed before this call are added in, so the message gives one total.
    sealing.sealed += alreadySealed;
    int removed = 0;
    QStringList said;
    QString error = sealing.error;
    // Each backup that could not be sealed whole costs one question. A removal that succeeds is
    // only counted; a refusal or a failed removal gives a "kept" sentence.
    for (const auto& [backup, why] : sealing.notWhole) {
        const QString which = BackupRestoreDialog::describe(session, backup);
        const bool remove = prompter.question(
            window, QStringLiteral("The backup of %1 cannot be sealed with your password: %2. As it is, whoever "
                                   "copies the data folder can read it.\n\nRemove this backup?")
                        .arg(which, why));
        QString removeError;
        if (remove && Backups::remove(session.places(), backup, &removeError)) {
            ++removed;
            continue;
        }
        // removeError stays empty when the user said No, so only a failed removal adds to the
        // error text, one per line.
        if (!removeError.isEmpty())
            error += (error.isEmpty() ? QString() : QStringLiteral("\n")) + removeError;
        said.append(QStringLiteral("The backup of %1 was kept as it is: whoever copies the data folder can still "
                                   "read it.")
                        .arg(which));
    }
    // Both counts are prepended, the removed count first and then the sealed count. Example: 2
    // sealed, 1 removed, 1 kept reads "2 older backups were …. 1 backup … was removed. The backup
    // of … was kept …".
    if (removed > 0) {
        said.prepend(removed == 1 ? QStringLiteral("1 backup that could not be sealed was removed.")
                                  : QStringLiteral("%1 backups that could not be sealed were removed.").arg(removed));
    }
    if (sealing.sealed > 0) {
        // A previous key means the password was just changed; without one, this is the first
        // encryption.
        const QString how = previousKey ? QStringLiteral("sealed again with your new password")
                                        : QStringLiteral("sealed with your password too");
        said.prepend(sealing.sealed == 1 ? QStringLiteral("1 older backup was %1.").arg(how)
                                         : QStringLiteral("%1 older backups were %2.").arg(sealing.sealed).arg(how));
    }
    // The closing note depends on the case: after a password change, unsealed backups still open
    // with the old password; otherwise the next start retries them.
    if (!error.isEmpty()) {
        said.append((previousKey ? QStringLiteral("Not every older backup could be sealed again now; those left still "
                                                  "open with the old password only.")
                                 : QStringLiteral("Not every older backup could be sealed now; those left are as they "
                                                  "were, and the next start seals them.")) +
                    QStringLiteral("\n\n") + error);
    }
    // The leading blank line lets callers append the result straight to their own message text.
    return said.isEmpty() ? QString() : QStringLiteral("\n\n") + said.join(QLatin1Char(' '));
}

void ProtectionCommands::encrypt()
{
    Prompter& prompter = m_session.prompter();
    if (m_workingSet.form().isEncrypted()) {
        prompter.message(m_window, QStringLiteral("The data files are already encrypted."));
        return;
    }
    // The stored line is compared with the scrambled initial password, so encryption is refused
    // while the initial password is still set.
    if (m_holder.passwordLine() == Scrambler::scramblePassword(DataFileSet::initialPassword())) {
        prompter.message(m_window,
                         QStringLiteral("The data files still have the initial password, which the password window "
                                        "shows to everyone. Change it first (\"Change Data Files Password\"), then "
                                        "encrypt them."));
        return;
    }
    const QString title = QStringLiteral("Encrypt Data Files");
    if (!confirmed(title, QStringLiteral("Encrypt the five data files with your password?\n\nThey will open only "
                                         "with it: if it is lost, nobody can read them, KESENOT included. The "
                                         "backups made before are sealed with it too.")))
        return;
    QString error;
    std::unique_ptr<SetKey> key;
    {
        // The cost is tuned and the key made off the window thread: seconds in all, and the window keeps painting.
        BusyCursor busy;
        // The password line is copied before the task starts, and the task derives the key from
        // that copy off the window thread.
        const QByteArray line = m_workingSet.passwordLine();
        key = BackgroundTask::run([&] { return SealedFile::deriveKey(line, SealHeader::fresh(KeyCost::tuned())); });
    }
    // If the run ended during key derivation, encrypt is not attempted and no message is shown.
    // Otherwise the working set takes ownership of the new key.
    const bool done = !m_session.hasEnded() && m_workingSet.encrypt(std::move(key), &error);
    if (done) {
        // The set is saved before older backups are sealed, and the sealing sentences are appended
        // to the success message.
        m_workingSet.save();
        const QString backups = sealOldBackups(m_session, m_window, m_workingSet, nullptr);
        prompter.message(m_window,
                         QStringLiteral("The data files are encrypted. From now on they open only with "
                                        "your password.") +
                             backups,
                         title);
    } else if (!m_session.hasEnded()) {
        prompter.message(m_window,
                         QStringLiteral("The data files could not be encrypted; they stay as they were.\n\n") + error,
                         title);
    }
}

void ProtectionCommands::removeEncryption()
{
    Prompter& prompter = m_session.prompter();
    if (!m_workingSet.form().isEncrypted()) {
        prompter.message(m_window, QStringLiteral("The data files are not encrypted."));
        return;
    }
    const QString title = QStringLiteral("Remove Encryption");
    if (!confirmed(title, QStringLiteral("Remove the encryption of the five data files?\n\nThey are then only "
                                         "scrambled, and whoever copies them can read them.")))
        return;
    QString error;
    // Unlike encrypt, this runs on the window thread with no busy cursor, and the set is saved
    // only when the removal succeeds.
    if (m_workingSet.removeEncryption(&error)) {
        m_workingSet.save();
        prompter.message(m_window, QStringLiteral("The encryption of the data files has been removed."), title);
    } else if (!m_session.hasEnded()) {
        prompter.message(m_window,
                         QStringLiteral("The encryption could not be removed; the data files stay as they were.\n\n") +
                             error,
                         title);
    }
}

void ProtectionCommands::restoreBackup()
{
    Prompter& prompter = m_session.prompter();
    const QString title = QStringLiteral("Restore a Backup");
    // What is kept of the current set must be all of it.
    m_workingSet.save();
    if (m_workingSet.isBehind()) {
        prompter.message(m_window,
                         QStringLiteral("The data folder is missing changes that could not be saved there, so a "
                                        "backup cannot take its place now."),
                         title);
        return;
    }
    const QList<Backups::Entry> backups = Backups::list(m_session.places());
    if (backups.isEmpty()) {
        prompter.message(m_window,
                         QStringLiteral("There is no backup of the data files yet. KESENOT makes one a day, once the "
                                        "password has been typed."),
                         title);
        return;
    }
    // An encrypted set stays encrypted: whatever backup takes its place is sealed with its key, and only the one
    // who knows its password may put one there.
    const AtRestForm& form = m_workingSet.form();
    const bool encrypted = form.isEncrypted();
    std::optional<QByteArray> password;
    // The password is asked only for an encrypted set. For an unencrypted set it stays empty and
    // no key is copied, so the plain filesOf path is taken.
    if (encrypted && !(password = typedPassword(title)))
        return;
    BackupRestoreDialog window(m_session, backups, m_window);
    // A negative chosen index means no backup was picked, which is treated like Cancel.
    if (window.exec() != QDialog::Accepted || window.chosen() < 0)
        return;
    const Backups::Entry& backup = backups[window.chosen()];
    const QString which = BackupRestoreDialog::describe(m_session, backup);
    QString error;
    std::optional<Backups::SetFiles> files;
    {
        // A backup sealed with an earlier salt needs a key of its own: made, with the rest, off the window thread.
        BusyCursor busy;
        // The work has its own copy of the key: an end of the run meanwhile wipes the set's.
        const std::unique_ptr<SetKey> key = encrypted ? Backups::copyKey(*form.key()) : nullptr;
        const quint64 generation = form.generation();
        // With a key, the backup is prepared sealed for the current set (using the password and
        // the set's generation); without one, its files are read as they are.
        files = BackgroundTask::run([&] {
            return key ? Backups::filesSealedFor(backup, *key, *password, generation, &error)
                       : Backups::filesOf(backup, &error);
        });
    }
    if (m_session.hasEnded())
        return;
    // The password bytes are zeroed once the background work that used them is done.
    if (password)
        sodium_memzero(password->data(), size_t(password->size()));
    // A backup that cannot be prepared leaves everything unchanged; an encrypted set's message
    // names the backup and the reason.
    if (!files) {
        prompter.message(m_window,
                         encrypted ? QStringLiteral("The backup of %1 cannot be put in place of the encrypted data "
                                                    "files: %2. The data files are as they were.")
                                         .arg(which, error)
                                   : QStringLiteral("The backup could not be restored; the data folder is as it "
                                                    "was.\n\n") +
                                         error,
                         title);
        return;
    }
    const QString afterwards =
        encrypted ? QStringLiteral("KESENOT ends afterwards; the next start asks for your password, and the data "
                                   "files stay encrypted with it.")
                  : QStringLiteral("KESENOT ends afterwards; the next start asks for the password the backup was made "
                                   "with.");
    // The last Yes comes only after the files are prepared. No at this point leaves the data
    // folder untouched.
    if (!prompter.question(m_window,
                           QStringLiteral("Put the backup %1 in place of the data files?\n\nThe data files as they "
                                          "are now are kept as a backup of their own, so this can be undone the "
                                          "same way. ")
                                   .arg(which) +
                               afterwards,
                           title))
        return;
    // The restore is given the session clock's current time; a failure leaves the folder as it
    // was.
    if (!Backups::restore(m_session.places(), *files, m_session.clock().now(), &error)) {
        prompter.message(m_window,
                         QStringLiteral("The backup could not be restored; the data folder is as it was.\n\n") + error,
                         title);
        return;
    }
    // The working copies belong to the set that was replaced: nothing of them may reach the data folder now.
    m_workingSet.seal();
    prompter.message(m_window,
                     encrypted ? QStringLiteral("The backup has been restored, encrypted with your password. KESENOT "
                                                "ends now; start it again and type your password.")
                               : QStringLiteral("The backup has been restored. KESENOT ends now; start it again and "
                                                "type the password of the backup."),
                     title);
    // The signal comes after the final message, so the user reads it before the run ends.
    Q_EMIT endRequested();
}
