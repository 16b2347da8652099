/*
 * Keeps a plain working copy of each data file beside its at-rest file and moves changes between
 * the two. Working copies are made from the at-rest files and then rewritten by the record
 * methods. sync() sends them back: it skips files whose stamps still match the pair kept in
 * m_inStep and refuses copies that fail checkWorkingCopy. It then writes the rest, scrambled one
 * by one or, for an encrypted set, all five sealed under a raised generation. replaceAll() carries
 * password changes and the switch to or from encryption in one set transaction.
 */
#include "WorkingCopies.h"

#include "store/AtRestWriter.h"
#include "store/Scrambler.h"
#include "store/SetTransaction.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>
#include <vector>

WorkingCopies::WorkingCopies(const DataFileSet& set, AtRestForm& form) : m_set(set), m_form(form) {}

WorkingCopies::Stamp WorkingCopies::stampOf(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // A stamp is size, modification time in nanoseconds and inode, so a file replaced by a rename
    // differs even at the same size and second; 12 s and 500 ns give 12000000500.
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)};
}

void WorkingCopies::markInStep(DataFile file)
{
    // Records the pair that last agreed; sync() skips the file while both stamps stay the same.
    m_inStep[DataFileSet::indexOf(file)] = {stampOf(m_set.workingPath(file)), stampOf(m_set.atRestPath(file))};
}

bool WorkingCopies::writeWorkingCopyFrom(DataFile file, QByteArrayView atRest, QString* error)
{
    QString why;
    const std::optional<QByteArray> plain = m_form.plainOf(file, atRest, &why);
    if (!plain) {
        DataFileSet::appendError(error, QStringLiteral("%1: %2").arg(m_set.atRestPath(file), why));
        return false;
    }
    if (!LineFile::writeContent(m_set.workingPath(file), *plain, &why, m_set.transferPath())) {
        DataFileSet::appendError(error, QStringLiteral("Writing %1: %2").arg(DataFileSet::fileName(file), why));
        return false;
    }
    // Both stamps are taken after the write, so the new copy counts as this object's own and as in
    // step with its at-rest file.
    noteOwnWrite(file);
    markInStep(file);
    return true;
}

bool WorkingCopies::makeWorkingCopies(QString* error)
{
    if (m_sealed)
        return false;
    bool ok = true;
    for (DataFile f : DataFileSet::files()) {
        QByteArray content;
        const LineFile::ReadResult atRest = LineFile::readRaw(m_set.atRestPath(f), &content);
        // A missing at-rest file is no error, and any working copy it has is left as it is.
        if (atRest.status == LineFile::Status::NotFound)
            continue;
        if (!atRest.ok()) {
            // Treated as missing, but a stale working copy must not stand in for it.
            QFile::remove(m_set.workingPath(f));
            DataFileSet::appendError(error, QStringLiteral("%1: %2").arg(m_set.atRestPath(f), atRest.error));
            ok = false;
            continue;
        }
        // A copy that could not be opened or written is removed, so no older copy is later read as
        // current.
        if (!writeWorkingCopyFrom(f, content, error)) {
            QFile::remove(m_set.workingPath(f));
            ok = false;
        }
    }
    // Every file is tried even after a failure; each reason is appended to 'error' and the result
    // is false if any file failed.
    return ok;
}

bool WorkingCopies::restoreWorkingCopy(DataFile file, QString* error)
{
    if (m_sealed)
        return false;
    QByteArray content;
    const LineFile::ReadResult atRest = LineFile::readRaw(m_set.atRestPath(file), &content);
    // Unlike makeWorkingCopies(), a missing at-rest file is an error here, and the existing
    // working copy is left untouched when the restore fails.
    if (!atRest.ok()) {
        DataFileSet::appendError(
            error, QStringLiteral("%1: %2").arg(m_set.atRestPath(file), atRest.status == LineFile::Status::NotFound
                                                                            ? QStringLiteral("file not found")
                                                                            : atRest.error));
        return false;
    }
    return writeWorkingCopyFrom(file, content, error);
}

std::optional<QString> WorkingCopies::checkWorkingCopy(DataFile file, QByteArrayView plain,
                                                       QByteArrayView atRestContent) const
{
    const LineFile::Shape shape = LineFile::shape(plain);
    // Any line end other than CR LF refuses the copy.
    if (!shape.crLfOnly)
        return QStringLiteral("its lines are not text as KESENOT writes it");
    const qsizetype firstEnd = plain.indexOf("\r\n");
    const QByteArrayView firstLine = firstEnd < 0 ? plain : plain.first(firstEnd);
    // With no CR LF the whole content is the first line; nothing is compared while m_passwordLine
    // is still null.
    if (!m_passwordLine.isNull() && firstLine != QByteArrayView(m_passwordLine))
        return QStringLiteral("its first line is not the password line of the data files");
    // A file from elsewhere may end inside a record; one that the data folder holds whole must stay whole.
    const int size = DataFileSet::recordLines(file);
    const auto records = [](qsizetype lines) {
        return std::max<qsizetype>(0, lines - 1);
    };
    // The first line is not a record. With 3 lines per record, a copy of 6 lines has 5 record
    // lines and 5 % 3 = 2; it is refused only if the reference, say of 7 lines (6 record lines, 6
    // % 3 = 0), is whole. A null reference never refuses for this.
    if (records(shape.lines) % size != 0 && !atRestContent.isNull() &&
        records(LineFile::countLines(atRestContent)) % size == 0)
        return QStringLiteral("its records are not whole");
    return std::nullopt;
}

bool WorkingCopies::changedOutside(DataFile file) const
{
    const Stamp& own = m_ownWrite[DataFileSet::indexOf(file)];
    // Only a stamp from an earlier own write, with a size of at least 0, is compared; any change
    // in size, time or inode then counts as a write from outside.
    return own.size >= 0 && stampOf(m_set.workingPath(file)) != own;
}

void WorkingCopies::noteOwnWrite(DataFile file)
{
    m_ownWrite[DataFileSet::indexOf(file)] = stampOf(m_set.workingPath(file));
}

WorkingCopies::SyncResult WorkingCopies::sync(const QList<std::pair<QString, QByteArray>>& alongside)
{
    SyncResult result;
    // A sealed object reports nothing written and no error.
    if (m_sealed) {
        result.written = false;
        return result;
    }
    // Records a reason and marks the pass as not written without stopping the loop; the write
    // below is skipped later on this flag.
    const auto failed = [&](const QString& message) {
        DataFileSet::appendError(&result.error, message);
        result.written = false;
    };

    // The plain content of every working copy that goes into the data folder.
    std::vector<std::pair<DataFile, QByteArray>> changed;
    std::vector<DataFile> unchanged;
    // For an encrypted set, the plain content of every file this pass read and opened, so the whole save below
    // does not read and open it again.
    std::array<std::optional<QByteArray>, DataFileSet::kCount> plains;
    // The latest save of an encrypted set found at rest: the next save goes above it, even when another start
    // (putting kept changes in place) wrote one this run did not.
    quint64 generation = m_form.generation();
    for (DataFile f : DataFileSet::files()) {
        const InStep now{stampOf(m_set.workingPath(f)), stampOf(m_set.atRestPath(f))};
        // The size test keeps a missing working copy from matching a stored pair in which both
        // stamps also came from failed stats.
        if (now.working.size >= 0 && now == m_inStep[DataFileSet::indexOf(f)])
            continue; // neither copy was written since they last agreed
        QByteArray plain;
        const LineFile::ReadResult working = LineFile::readRaw(m_set.workingPath(f), &plain);
        // A missing working copy has nothing to save.
        if (working.status == LineFile::Status::NotFound)
            continue;
        if (!working.ok()) {
            failed(QStringLiteral("%1: %2").arg(m_set.workingPath(f), working.error));
            continue;
        }
        QByteArray current;
        const bool atRestRead = LineFile::readRaw(m_set.atRestPath(f), &current).ok();
        // The scramble keeps line ends, so a scrambled file counts as its plain one; a sealed one is opened.
        const std::optional<SealedFile::Opened> currentOpened =
            m_form.key() && atRestRead ? SealedFile::open(*m_form.key(), current, DataFileSet::fileName(f).toLatin1())
                                       : std::nullopt;
        // The reference for checkWorkingCopy is the plain at-rest content: the file itself when
        // scrambled, its opened plain when sealed, and null when it cannot be read or opened,
        // which lifts the whole-records rule.
        const QByteArrayView reference = !atRestRead ? QByteArrayView()
                                         : m_form.key()
                                             ? (currentOpened ? QByteArrayView(currentOpened->plain) : QByteArrayView())
                                             : QByteArrayView(current);
        // A file at rest may carry a higher generation than the form knows of; taking the maximum
        // keeps the next save above it.
        if (currentOpened && currentOpened->binding)
            generation = std::max(generation, currentOpened->binding->generation);
        // A refused file is listed and skipped, and the other files still go ahead.
        if (const auto why = checkWorkingCopy(f, plain, reference)) {
            result.refused.append({f, *why});
            continue;
        }
        // A copy equal to its at-rest file needs no write; for an encrypted set its plain is kept
        // for the whole save below.
        if (m_form.key() ? currentOpened && currentOpened->plain == plain
                         : atRestRead && Scrambler::isScrambledOf(current, plain)) {
            unchanged.push_back(f);
            if (m_form.key())
                plains[DataFileSet::indexOf(f)] = std::move(plain);
            continue;
        }
        if (m_form.key())
            plains[DataFileSet::indexOf(f)] = plain;
        changed.emplace_back(f, std::move(plain));
    }
    // Files found equal are marked in step even if the write below fails, because their two copies
    // already agree.
    for (DataFile f : unchanged)
        markInStep(f);
    // Nothing is written after a read failure, or when no file changed and nothing goes alongside.
    if (!result.written || (changed.empty() && alongside.isEmpty()))
        return result;

    QString why;
    // A change cut short earlier (its journal still there) is finished before this one, whatever its size.
    if (QFileInfo::exists(m_set.places().dataPath(SetTransaction::journalName())) &&
        !SetTransaction::recover(m_set.places().dataFolder(), &why)) {
        failed(why);
        return result;
    }

    // A scrambled set writes only the files that changed, each through the checked writer. An encrypted set is
    // saved whole: every save raises the generation the five files share, so that a file of another save never
    // passes for one of this; the files that did not change are sealed again as they lie, at the cost of writing
    // all five.
    std::vector<std::pair<DataFile, QByteArray>> toWrite;
    QByteArray rules;
    if (m_form.key()) {
        rules = m_form.rulesToBind();
        // Settings that change with the files (a conversion to the machine's rules) are what the files are bound to.
        for (const auto& [name, content] : alongside) {
            if (name == DataFileSet::settingsFileName())
                rules = DataFileSet::rulesOf(content);
        }
        // Files not read above (in step, refused or without a working copy) are opened at rest and
        // sealed again as they lie; any that fails to open stops the save.
        for (DataFile f : DataFileSet::files()) {
            if (plains[DataFileSet::indexOf(f)])
                continue;
            std::optional<SealedFile::Opened> opened = m_form.openAtRest(f, &why);
            if (!opened) {
                failed(why);
                return result;
            }
            if (opened->binding)
                generation = std::max(generation, opened->binding->generation);
            plains[DataFileSet::indexOf(f)] = std::move(opened->plain);
        }
        // One step above the highest generation seen: a form at 4 and a file at rest at 6 give 7
        // for all five files.
        ++generation;
        for (DataFile f : DataFileSet::files())
            toWrite.emplace_back(
                f, AtRestForm::sealed(*m_form.key(), f, *plains[DataFileSet::indexOf(f)], generation, rules));
    } else {
        // Line ends map to themselves, so a file in the program's own CR LF form scrambles in one pass.
        for (const auto& [f, plain] : changed)
            toWrite.emplace_back(f, Scrambler::scramble(plain));
    }

    // A single file in all, data file or alongside, is written with one replace and no journal;
    // two or more go through a set transaction.
    if (toWrite.size() + size_t(alongside.size()) == 1) {
        const auto& [path, content] = toWrite.empty()
                                          ? std::pair(m_set.places().dataPath(alongside[0].first), alongside[0].second)
                                          : std::pair(m_set.atRestPath(toWrite[0].first), toWrite[0].second);
        if (!AtRestWriter::replace(path, content, &why)) {
            failed(why);
            return result;
        }
    } else {
        SetTransaction transaction(m_set.places().dataFolder());
        for (const auto& [f, content] : toWrite)
            transaction.replace(DataFileSet::fileName(f), content);
        for (const auto& [name, content] : alongside)
            transaction.replace(name, content);
        // Only Committed goes on. With CommittedButUnfinished the reason is reported and the form
        // and stamps stay as they were, while recover() later completes the renames.
        if (transaction.commit(&why) != SetTransaction::Outcome::Committed) {
            failed(why);
            return result;
        }
    }
    // The form takes the new generation and rules only once the files are written.
    if (m_form.key())
        m_form.noteSave(generation, rules);
    const auto wasRefused = [&](DataFile f) {
        return std::any_of(result.refused.begin(), result.refused.end(), [&](const auto& r) { return r.first == f; });
    };
    // An encrypted save seals a refused file from its at-rest content, so that file stays out of
    // step and is checked again on the next pass.
    for (const auto& entry : toWrite) {
        if (!wasRefused(entry.first))
            markInStep(entry.first);
    }
    return result;
}

bool WorkingCopies::commitAll(QString* error, const QList<std::pair<QString, QByteArray>>& alongside)
{
    const SyncResult result = sync(alongside);
    if (!result.error.isEmpty())
        DataFileSet::appendError(error, result.error);
    // Each refused file is reported by name with its reason, after any write error.
    for (const auto& [f, why] : result.refused)
        DataFileSet::appendError(error, QStringLiteral("%1 was not saved: %2").arg(DataFileSet::fileName(f), why));
    return result.ok();
}

void WorkingCopies::deleteWorkingCopies()
{
    for (DataFile f : DataFileSet::files())
        QFile::remove(m_set.workingPath(f));
}

LineFile::ReadResult WorkingCopies::readWorkingCopy(DataFile file) const
{
    return LineFile::read(m_set.workingPath(file));
}

bool WorkingCopies::rewriteWorkingCopy(DataFile file,
                                       const std::function<QList<QByteArray>(const QList<QByteArray>&)>& change,
                                       QString* error)
{
    if (m_sealed)
        return false;
    LineFile::ReadResult working = readWorkingCopy(file);
    // Only an unreadable copy stops here; a missing one starts from the password line with no
    // records.
    if (working.status == LineFile::Status::Unreadable) {
        DataFileSet::appendError(error, QStringLiteral("%1: %2").arg(m_set.workingPath(file), working.error));
        return false;
    }
    // Only the records go to 'change', and the first line is put back in front of the result. For
    // appendRecord, a copy of the password line and two records comes back with the new lines
    // after the two.
    QByteArray firstLine = m_passwordLine;
    QList<QByteArray> records;
    if (working.ok() && !working.lines.isEmpty()) {
        firstLine = working.lines.first();
        records = working.lines.mid(1);
    }
    QList<QByteArray> lines = change(records);
    lines.prepend(firstLine);
    QString why;
    if (!LineFile::write(m_set.workingPath(file), lines, &why, m_set.transferPath())) {
        DataFileSet::appendError(error, QStringLiteral("Writing %1: %2").arg(DataFileSet::fileName(file), why));
        return false;
    }
    // Only the own-write stamp is taken, not markInStep(), so sync() sees the copy as changed and
    // saves it.
    noteOwnWrite(file);
    return true;
}

bool WorkingCopies::rewriteWorkingCopyContent(DataFile file, const std::function<QByteArray(const QByteArray&)>& change,
                                              QString* error)
{
    if (m_sealed)
        return false;
    QByteArray content;
    const LineFile::ReadResult working = LineFile::readRaw(m_set.workingPath(file), &content);
    if (working.status == LineFile::Status::Unreadable) {
        DataFileSet::appendError(error, QStringLiteral("%1: %2").arg(m_set.workingPath(file), working.error));
        return false;
    }
    // An empty or missing copy starts as the password line and CR LF before 'change' sees it.
    if (!working.ok() || content.isEmpty())
        content = m_passwordLine + "\r\n";
    QString why;
    // The new content is written whole to the transfer path and only then put in the working
    // copy's place.
    if (!LineFile::writeTemporaryContent(m_set.transferPath(), change(content), &why) ||
        !LineFile::replaceWith(m_set.transferPath(), m_set.workingPath(file), &why)) {
        DataFileSet::appendError(error, QStringLiteral("Writing %1: %2").arg(DataFileSet::fileName(file), why));
        return false;
    }
    noteOwnWrite(file);
    return true;
}

bool WorkingCopies::appendRecord(DataFile file, const QList<QByteArray>& recordLines, QString* error)
{
    return rewriteWorkingCopy(
        file, [&](const QList<QByteArray>& records) { return records + recordLines; }, error);
}

void WorkingCopies::seal()
{
    m_sealed = true;
    m_form.wipe(); // the key goes with it
}

bool WorkingCopies::changePassword(const QByteArray& newPlainLine, QString* error)
{
    const std::optional<SealHeader> header = m_form.headerForNewPassword();
    // With no header, or a failed derivation, the key is null; the overload below then fails for
    // an encrypted set, and for a scrambled one it changes only the password line.
    return changePassword(newPlainLine, header ? SealedFile::deriveKey(newPlainLine, *header) : nullptr, error);
}

bool WorkingCopies::changePassword(const QByteArray& newPlainLine, std::unique_ptr<SetKey> newKey, QString* error)
{
    if (m_form.key() && !newKey) {
        DataFileSet::appendError(error,
                                 QStringLiteral("No key could be made for the new password (not enough memory)."));
        return false;
    }
    // A scrambled set stays scrambled: any key passed in is dropped.
    if (!m_form.key())
        newKey.reset();
    return replaceAll(std::move(newKey), &newPlainLine, error);
}

bool WorkingCopies::encrypt(const KeyCost& cost, QString* error)
{
    if (m_passwordLine.isNull()) {
        DataFileSet::appendError(error, QStringLiteral("The password of the data files is not known yet."));
        return false;
    }
    // A fresh header at 'cost' gives a new key derived from the current password line.
    return encrypt(SealedFile::deriveKey(m_passwordLine, SealHeader::fresh(cost)), error);
}

bool WorkingCopies::encrypt(std::unique_ptr<SetKey> key, QString* error)
{
    if (m_passwordLine.isNull()) {
        DataFileSet::appendError(error, QStringLiteral("The password of the data files is not known yet."));
        return false;
    }
    if (!key) {
        DataFileSet::appendError(error, QStringLiteral("No key could be made for the password (not enough memory)."));
        return false;
    }
    return replaceAll(std::move(key), nullptr, error);
}

bool WorkingCopies::removeEncryption(QString* error)
{
    // A null key makes replaceAll() scramble all five files.
    return replaceAll(nullptr, nullptr, error);
}

bool WorkingCopies::replaceAll(std::unique_ptr<SetKey> key, const QByteArray* newPlainLine, QString* error)
{
    if (m_sealed)
        return false;
    // Every working copy, as it stands (so changes the data folder is still missing go along); all five reach
    // the data folder in one set transaction or none does.
    std::array<QByteArray, DataFileSet::kCount> plain;
    // All five files share one generation, one above the form's.
    const quint64 generation = m_form.generation() + 1;
    const QByteArray rules = m_form.rulesToBind();
    SetTransaction transaction(m_set.places().dataFolder());
    for (int i = 0; i < DataFileSet::kCount; ++i) {
        const DataFile f = DataFileSet::files()[i];
        QByteArray content;
        const LineFile::ReadResult working = LineFile::readRaw(m_set.workingPath(f), &content);
        // Every working copy must exist and be readable; one missing copy stops the change before
        // anything is written.
        if (!working.ok()) {
            DataFileSet::appendError(
                error, QStringLiteral("%1: %2").arg(m_set.workingPath(f), working.status == LineFile::Status::NotFound
                                                                              ? QStringLiteral("file not found")
                                                                              : working.error));
            return false;
        }
        QByteArray atRest;
        QString why;
        // The at-rest plain, when it opens, serves as the whole-records reference, as it does in
        // sync().
        const std::optional<QByteArray> atRestPlain =
            LineFile::readRaw(m_set.atRestPath(f), &atRest).ok() ? m_form.plainOf(f, atRest, &why) : std::nullopt;
        if (const auto refused =
                checkWorkingCopy(f, content, atRestPlain ? QByteArrayView(*atRestPlain) : QByteArrayView())) {
            DataFileSet::appendError(error, QStringLiteral("%1: %2").arg(m_set.workingPath(f), *refused));
            return false;
        }
        if (newPlainLine) {
            const qsizetype firstEnd = content.indexOf("\r\n");
            // Only the first line is swapped: "old\r\nrec\r\n" with "new" becomes
            // "new\r\nrec\r\n", and a copy with no CR LF becomes just the new line and CR LF.
            content = *newPlainLine + "\r\n" + (firstEnd < 0 ? QByteArray() : content.mid(firstEnd + 2));
        }
        // The data folder gets sealed or scrambled files, and plain[] keeps the plain content for
        // the working copies.
        transaction.replace(DataFileSet::fileName(f), key ? AtRestForm::sealed(*key, f, content, generation, rules)
                                                          : Scrambler::scramble(content));
        plain[i] = std::move(content);
    }

    QString why;
    const SetTransaction::Outcome outcome = transaction.commit(&why);
    if (outcome == SetTransaction::Outcome::NothingChanged) {
        DataFileSet::appendError(error, why);
        return false;
    }
    // From here the data folder holds the new form; the working copies and the key follow it.
    m_form.take(std::move(key), generation, rules);
    // CommittedButUnfinished still moves the form to the new key, because the journal makes the
    // change count; the result is then false.
    bool ok = outcome == SetTransaction::Outcome::Committed;
    if (!ok)
        DataFileSet::appendError(error, why);
    for (int i = 0; i < DataFileSet::kCount; ++i) {
        const DataFile f = DataFileSet::files()[i];
        // Working copies are rewritten only for a password change; encrypting or removing
        // encryption leaves their plain content as it is.
        if (newPlainLine && !LineFile::writeContent(m_set.workingPath(f), plain[i], &why, m_set.transferPath())) {
            DataFileSet::appendError(error, QStringLiteral("Writing %1: %2").arg(DataFileSet::fileName(f), why));
            ok = false;
            continue;
        }
        noteOwnWrite(f);
        // Only finished renames put the files in step; otherwise sync() compares the copies again.
        if (outcome == SetTransaction::Outcome::Committed)
            markInStep(f);
    }
    // The new line becomes the reference for checkWorkingCopy() only after every working copy has
    // been written.
    if (newPlainLine)
        m_passwordLine = *newPlainLine;
    return ok;
}
