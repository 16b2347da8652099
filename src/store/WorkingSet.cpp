/*
 * Keeps one run's working copies in step with the data folder and reports to the user, through the
 * problem signal, whatever went wrong. Every read and rewrite first calls ensureWorkingCopy, which
 * restores a copy that was removed or changed from outside. save pushes all copies through
 * WorkingCopies::sync and brings back any copy that was refused. When the write itself fails, save
 * marks the set behind and keeps the changes aside through UnsavedChanges. m_behind and
 * m_keptFolder tie save, keepAside, endRun and changeTogether together. Once the session has
 * ended, the copies are sealed, and save, the rewrites and changeTogether return without writing.
 */
#include "WorkingSet.h"

#include "common/Session.h"
#include "platform/CodePage.h"
#include "store/LineFile.h"
#include "store/SetTransaction.h"

#include <QFileInfo>

WorkingSet::WorkingSet(Session& session, QObject* parent) : QObject(parent), m_session(session), m_set(session.places())
{
    // Nothing is written into the data folder once the run has ended.
    m_sealAtEnd = m_session.atEnd([this] { m_copies.seal(); });
    // This check covers a session that had already ended by the time this object was made.
    if (m_session.hasEnded())
        m_copies.seal();
}

WorkingSet::~WorkingSet()
{
    // Drops the seal callback so the session holds nothing that points into this object once it is
    // gone.
    m_session.forget(m_sealAtEnd);
}

bool WorkingSet::save()
{
    if (m_session.hasEnded())
        return false;
    // What was removed or changed from outside is brought back before anything goes to the data folder.
    for (DataFile f : DataFileSet::files())
        ensureWorkingCopy(f);
    // sync checks each copy against the password line and for whole records; refused copies are
    // left out of the write and listed with their reason.
    const WorkingCopies::SyncResult result = m_copies.sync();
    // Each refused copy is replaced by its at-rest file, so the user's change to that file is
    // dropped, and the message says so.
    for (const auto& [file, why] : result.refused) {
        bringBack(file, QStringLiteral("The working copy of %1 was not saved into the data folder: %2. ")
                            .arg(DataFileSet::fileName(file), why));
    }
    // This is taken before setBehind so that the message shows only on the first failed save in a
    // row: a first failure shows it, but a second failure while already behind does not.
    const bool firstRefusal = !result.written && !m_behind;
    // Behind before anything is shown: an end that comes while the message is open keeps the changes.
    setBehind(!result.written);
    // A full write, even one with refusals, ends the behind state and forgets the kept folder; the
    // return value still reports refusals through ok().
    if (result.written) {
        if (!m_keptFolder.isEmpty())
            UnsavedChanges::forget(m_keptFolder); // its changes are in the data folder now
        m_keptFolder.clear();
        m_keptSince = QDateTime();
        return result.ok();
    }
    // keepAside runs at every failed save, not only the first, so the kept folder follows the
    // latest changes; its text is shown only with the first message.
    const QString kept = keepAside();
    if (firstRefusal && !m_session.hasEnded()) {
        Q_EMIT problem(QStringLiteral("The last change could not be saved in the data folder %1. The data files there "
                                      "keep their earlier content. KESENOT tries again at every change and asks before "
                                      "it ends while changes are missing there.\n\n")
                           .arg(m_session.places().dataFolder()) +
                       result.error + QStringLiteral("\n\n") + kept);
    }
    return result.ok();
}

QString WorkingSet::keepAside()
{
    // The time is set once per behind period and cleared by the next successful save, so repeated
    // keeps share one time.
    if (!m_keptSince.isValid())
        m_keptSince = m_session.clock().now();
    QString error;
    QString folder;
    if (!UnsavedChanges::keep(m_copies, m_keptSince, &folder, &error)) {
        // An empty m_keptFolder tells endRun that nothing was kept, so endRun leaves the working
        // copies in place.
        m_keptFolder.clear();
        return QStringLiteral("They could not be kept aside either, so they are lost if KESENOT ends before a save "
                              "succeeds: ") +
               error;
    }
    m_keptFolder = folder;
    return QStringLiteral("Until a save succeeds, the changes are also kept in %1; if KESENOT ends before that, its "
                          "next start offers to put them in place.")
        .arg(folder);
}

bool WorkingSet::endRun()
{
    // When the set is not behind, the data folder holds everything, so the copies are deleted and
    // false says nothing was kept aside.
    if (!m_behind) {
        m_copies.deleteWorkingCopies();
        return false;
    }
    // The last changes may have come after the last keep; a set already sealed for the end has no key left, and
    // its keep from the last refused save stands.
    if (!m_copies.isSealed())
        keepAside();
    if (m_keptFolder.isEmpty())
        return false; // the working copies stay: they are all there is of those changes
    m_copies.deleteWorkingCopies();
    return true;
}

void WorkingSet::setBehind(bool behind)
{
    // The signal fires only on a real change, so listeners see each switch once.
    if (behind == m_behind)
        return;
    m_behind = behind;
    Q_EMIT behindChanged(behind);
}

void WorkingSet::bringBack(DataFile file, const QString& what)
{
    QString error;
    const bool back = m_copies.restoreWorkingCopy(file, &error);
    Q_EMIT problem(what + (back ? QStringLiteral("It has been brought back from the data folder as it was saved last.")
                                : QStringLiteral("The data folder keeps its last saved content.\n\n") + error));
}

void WorkingSet::ensureWorkingCopy(DataFile file)
{
    // Without an at-rest file there is nothing to restore from, so a missing working copy stays
    // missing.
    if (m_session.hasEnded() || !LineFile::exists(m_set.atRestPath(file)))
        return;
    if (LineFile::exists(m_set.workingPath(file))) {
        // A copy edited by hand is replaced by the at-rest file, which loses that edit.
        if (m_copies.changedOutside(file)) {
            bringBack(file, QStringLiteral("The working copy of %1 was changed outside KESENOT while it was running; "
                                           "that change was not saved. ")
                                .arg(DataFileSet::fileName(file)));
        }
        return;
    }
    QString error;
    if (m_copies.restoreWorkingCopy(file, &error)) {
        Q_EMIT problem(QStringLiteral("The working copy of %1 was removed while KESENOT was running. It has been "
                                      "brought back from the data folder as it was saved last.")
                           .arg(DataFileSet::fileName(file)));
    } else {
        Q_EMIT problem(QStringLiteral("The working copy of %1 was removed while KESENOT was running and could not be "
                                      "brought back; the data folder keeps its last saved content.\n\n")
                           .arg(DataFileSet::fileName(file)) +
                       error);
    }
}

std::optional<QList<QByteArray>> WorkingSet::recordBytes(DataFile file)
{
    // The copy is restored first if it was removed; an empty file then gives an empty list rather
    // than nothing.
    ensureWorkingCopy(file);
    LineFile::ReadResult working = m_copies.readWorkingCopy(file);
    if (!working.ok())
        return std::nullopt;
    if (!working.lines.isEmpty())
        working.lines.removeFirst(); // the password line
    return working.lines;
}

std::optional<QStringList> WorkingSet::records(DataFile file)
{
    const auto bytes = recordBytes(file);
    if (!bytes)
        return std::nullopt;
    return CodePage::decodeLines(*bytes);
}

std::optional<QByteArray> WorkingSet::content(DataFile file)
{
    ensureWorkingCopy(file);
    QByteArray bytes;
    // Unlike recordBytes, this keeps the password line and does no line split.
    if (!LineFile::readRaw(m_set.workingPath(file), &bytes).ok())
        return std::nullopt;
    return bytes;
}

bool WorkingSet::rewrite(DataFile file, const std::function<bool(QString* error)>& write)
{
    if (m_session.hasEnded())
        return false;
    ensureWorkingCopy(file);
    QString error;
    // The callback writes only the working copy; the data folder changes at the next save.
    const bool ok = write(&error);
    // Once the session has ended, a failure sends no message.
    if (!ok && !m_session.hasEnded())
        Q_EMIT problem(
            QStringLiteral("This change could not be saved; the data are shown as they were saved last.\n\n") + error);
    return ok;
}

bool WorkingSet::rewriteContent(DataFile file, const std::function<QByteArray(const QByteArray&)>& change)
{
    return rewrite(file, [&](QString* error) { return m_copies.rewriteWorkingCopyContent(file, change, error); });
}

bool WorkingSet::rewriteRecordBytes(DataFile file,
                                    const std::function<QList<QByteArray>(const QList<QByteArray>&)>& change)
{
    return rewrite(file, [&](QString* error) { return m_copies.rewriteWorkingCopy(file, change, error); });
}

bool WorkingSet::rewriteRecords(DataFile file, const std::function<QStringList(const QStringList&)>& change)
{
    return rewriteRecordBytes(file, [&](const QList<QByteArray>& lines) {
        // Records are decoded and encoded through CodePage around the change, the same way
        // records() reads them.
        return CodePage::encodeLines(change(CodePage::decodeLines(lines)));
    });
}

UnsavedChanges::Adopt WorkingSet::adoptKeptChanges(const UnsavedChanges::Kept& kept, QString* error)
{
    return UnsavedChanges::adopt(m_copies, kept, error);
}

bool WorkingSet::convertToMachineRules(const RegionalConversion::Check& check, QChar newDateSeparator, QString* error)
{
    return RegionalConversion::convert(m_copies, check, newDateSeparator, error);
}

bool WorkingSet::changeTogether(const QList<ContentChange>& changes, QString* error)
{
    // A sealed set is refused as well, because a set replaced behind the run stays running but may
    // not be written.
    if (m_session.hasEnded() || m_copies.isSealed()) {
        DataFileSet::appendError(error, QStringLiteral("KESENOT is ending; nothing was changed."));
        return false;
    }
    if (m_behind) {
        DataFileSet::appendError(error, QStringLiteral("Earlier changes are not saved in the data folder yet; nothing "
                                                       "was changed. Free room there (or make it writable) and try "
                                                       "again once a change is saved."));
        return false;
    }
    for (DataFile f : DataFileSet::files())
        ensureWorkingCopy(f);
    // touched includes the file whose rewrite failed, so that file is restored too.
    QList<DataFile> touched;
    const auto bringAllBack = [&] {
        for (DataFile f : touched) {
            QString why;
            if (!m_copies.restoreWorkingCopy(f, &why))
                DataFileSet::appendError(error, why);
        }
    };
    // The first failed rewrite stops the loop and restores every file touched so far, so no
    // half-changed set stays in the working copies.
    for (const auto& [file, change] : changes) {
        touched.append(file);
        if (!m_copies.rewriteWorkingCopyContent(file, change, error)) {
            bringAllBack();
            return false;
        }
    }
    QString why;
    // commitAll writes every changed file in one set transaction, so the data folder gets all of
    // the changes or none.
    if (m_copies.commitAll(&why))
        return true;
    // Past its journal a transaction has happened: the next start (or the recovery here) finishes its renames.
    if (QFileInfo::exists(m_set.places().dataPath(SetTransaction::journalName())) &&
        SetTransaction::recover(m_set.places().dataFolder(), &why))
        return true;
    // Otherwise the working copies are restored from the unchanged data folder, and 'error'
    // carries the commit's reason plus any restore failures.
    DataFileSet::appendError(error, why);
    bringAllBack();
    return false;
}
