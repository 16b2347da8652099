/*
 * Turns a data file set's state into a Decision for the opening flow. decide() runs before any
 * password and chooses between refusing, asking for a key and opening a scrambled set.
 * afterUnlock() maps the outcome of unlocking an encrypted set to the same Decision. message()
 * writes the user text for a refusal. The remaining helpers pick the backups to offer after a
 * refusal and test whether a backup opens with a key. Each function is static; only the Decision
 * and the values returned carry results between them.
 */
#include "SetOpening.h"

#include "platform/CodePage.h"
#include "store/LineFile.h"
#include "store/Scrambler.h"

// Refusal is checked first, then encryption; only a clean, scrambled set reaches Open.
SetOpening::Decision SetOpening::decide(const DataFileSet& set)
{
    Decision decision;
    const DataFileSet::SetCheck check = set.checkSet();
    if (const auto refusal = check.refusal()) {
        decision.action = Decision::Action::Refuse;
        decision.refusal = refusal;
        // Taken from the files on disk rather than from the check, because a refused set may be
        // only partly sealed; backupsToOffer later relies on this flag.
        decision.encrypted = isPartlyEncrypted(set);
        decision.message = message(*refusal, set.places().dataFolder());
        return decision;
    }
    if (check.isEncrypted()) {
        // Nothing of an encrypted set can be read before its password has been typed; the hint would give
        // nothing away either, since the initial password never encrypts a set.
        decision.action = Decision::Action::AskForKey;
        // The first file's header is taken as the set's header for deriving the key.
        decision.header = check.headers[0];
        decision.removeWorkingCopies = true;
        return decision;
    }
    decision.action = Decision::Action::Open;
    // For a scrambled set the password line comes straight from the first file's first line,
    // unscrambled.
    decision.passwordLine = Scrambler::unscramble(check.firstLines[0]);
    // The same test as in the password dialog: the hint shows only while the stored line is the
    // scrambled initial password.
    decision.showHint =
        CodePage::decode(check.firstLines[0]) == Scrambler::scramblePassword(DataFileSet::initialPassword());
    return decision;
}

// The typed text becomes the password line only when the unlock opened the set.
SetOpening::Decision SetOpening::afterUnlock(const DataFileSet::UnlockResult& result, const QByteArray& typed)
{
    using Unlock = DataFileSet::Unlock;
    using Reason = DataFileSet::SetCheck::Reason;
    Decision decision;
    switch (result.outcome) {
    case Unlock::Opened:
        decision.action = Decision::Action::Open;
        decision.passwordLine = typed;
        return decision;
    case Unlock::WrongPassword:
        decision.action = Decision::Action::WrongPassword;
        return decision;
    case Unlock::Failed:
        decision.action = Decision::Action::End;
        decision.message =
            QStringLiteral("KESENOT could not make the key of the data files: there is not enough memory.");
        return decision;
    case Unlock::Damaged:
    case Unlock::PasswordsDiffer:
    case Unlock::OtherSave:
    case Unlock::BadStructure:
        break;
    }
    // Each refusing outcome maps to the Reason of the same name, e.g. OtherSave to
    // Reason::OtherSave; BadStructure is the remaining case.
    const Reason reason = result.outcome == Unlock::Damaged           ? Reason::Damaged
                          : result.outcome == Unlock::PasswordsDiffer ? Reason::PasswordsDiffer
                          : result.outcome == Unlock::OtherSave       ? Reason::OtherSave
                                                                      : Reason::BadStructure;
    // Without a reported bad line, the refusal carries a default-built BadLine's values.
    const auto bad = result.badLine.value_or(DataFileSet::BadLine{});
    decision.action = Decision::Action::Refuse;
    // Marked as a refusal of an encrypted set, since an unlock runs only for one; PasswordsDiffer
    // then gets its extra sentence in message().
    decision.refusal = Refusal{reason, result.file, true, bad.what, bad.line};
    decision.encrypted = true;
    return decision;
}

// Builds the text shown for a refusal; the file name comes from refusal.file, and detail and line
// fill the reasons that use them.
QString SetOpening::message(const Refusal& refusal, const QString& dataFolder)
{
    using Reason = DataFileSet::SetCheck::Reason;
    const QString name = DataFileSet::fileName(refusal.file);
    switch (refusal.reason) {
    case Reason::Missing:
        return name + QStringLiteral(" File is not found. If there is a file missing of 5, it can not work...");
    case Reason::PasswordsDiffer: {
        QString text = QStringLiteral(
            "The passwords of the 5 files are not the same. You have to carry all 5 *.mdf files everytime...");
        if (refusal.encrypted)
            text += QStringLiteral("\n\n%1 is not a file of the same encrypted set as the others.").arg(name);
        return text;
    }
    case Reason::Damaged:
        return QStringLiteral("%1 cannot be opened: it is damaged, cut short, or not encrypted like the other data "
                              "files.")
            .arg(name);
    case Reason::UnknownVersion:
        return QStringLiteral("%1 was encrypted by a later version of KESENOT, which this version cannot read.")
            .arg(name);
    case Reason::NotUsable:
        return QStringLiteral("%1 in the data folder %2 cannot be used: %3. No data file was read or changed.")
            .arg(name, dataFolder, refusal.detail);
    case Reason::BadStructure:
        return QStringLiteral("%1 is damaged at line %2: %3. KESENOT does not open it, so that no change is built "
                              "on a file it cannot read whole. No data file was changed.")
            .arg(name)
            .arg(refusal.line)
            .arg(refusal.detail);
    case Reason::Exchanged:
        // Here detail names the file whose data this one holds.
        return QStringLiteral("%1 holds the data of %2: the encrypted data files were exchanged or renamed. KESENOT "
                              "does not open them, so that no record lands in the wrong place. No data file was "
                              "changed.")
            .arg(name, refusal.detail);
    case Reason::OtherSave:
        return QStringLiteral("%1 is not from the same save as the other encrypted data files: an older or newer "
                              "copy of it was put among them. KESENOT does not open the set, so that no change is "
                              "lost or mixed. No data file was changed.")
            .arg(name);
    }
    // Reached only for a reason value outside the cases above; gives an empty text.
    return {};
}

// True when any readable file starts like a sealed file (even damaged or of a later version) and
// is not CR LF text; files that cannot be read are skipped.
bool SetOpening::isPartlyEncrypted(const DataFileSet& set)
{
    for (DataFile f : DataFileSet::files()) {
        QByteArray content;
        if (LineFile::readRaw(set.atRestPath(f), &content).ok() &&
            SealedFile::kindOf(content) != SealedFile::Kind::Plain && !LineFile::isCrLfText(content))
            return true;
    }
    return false;
}

// Keeps Backups::inOfferOrder's order, dropping backups already tried and any that holds the data
// folder's own set.
QList<Backups::Entry> SetOpening::backupsToOffer(const Places& places, bool refusedEncrypted, const QStringList& tried)
{
    QList<Backups::Entry> offered;
    for (const Backups::Entry& backup : Backups::inOfferOrder(places)) {
        if (tried.contains(backup.name) || Backups::holdsTheDataFolderSet(places, backup))
            continue;
        // A scrambled set in place of an encrypted one would switch the protection off without a word.
        if (!backup.encrypted && refusedEncrypted)
            continue;
        offered.append(backup);
    }
    return offered;
}

// Builds a set over the backup's folder with the current work folder and returns only the unlock
// outcome.
DataFileSet::Unlock SetOpening::backupOpens(const Places& places, const Backups::Entry& backup, const SetKey& key,
                                            QByteArrayView passwordLine)
{
    return DataFileSet(Places(backup.path, places.workFolder())).opensWith(key, passwordLine).outcome;
}
