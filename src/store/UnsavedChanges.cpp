/*
 * Keeps a refused set of changes in an owner-only folder under the state folder, and later puts it
 * over the data files, sets it aside or removes it. keep() gathers each data file from its working
 * copy, or from the at-rest file where no working copy exists, adds the data folder's path and a
 * fingerprint of the data files as they then stood, and writes it all into the kept folder in one
 * SetTransaction. waiting() lists this data folder's kept folders after recovering each one.
 * adopt() compares the fingerprint and checks every kept file before it replaces the data files in
 * one transaction and calls forget().
 */
#include "UnsavedChanges.h"

#include "platform/SystemError.h"
#include "store/DataFileSet.h"
#include "store/LineFile.h"
#include "store/SetTransaction.h"
#include "store/WorkingCopies.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace {

// Gives eight digits, a dash and six digits, which is exactly the time part the pattern in
// waiting() accepts and parses back, so the two must change together.
const QString kTimeFormat = QStringLiteral("yyyyMMdd-HHmmss");
// A folder renamed with this suffix no longer ends right after the six time digits, so the pattern
// in waiting() skips it and it is not offered again.
const QString kAsideSuffix = QStringLiteral("-aside");

// One id per data folder, whatever path it was given by: the kept sets of two folders never mix.
QString folderId(const QString& dataFolder)
{
    // canonicalPath() resolves links and dots but is empty for a folder that does not exist; the
    // absolute path is hashed then, so an id is made either way.
    const QString canonical = QDir(dataFolder).canonicalPath();
    const QString path = canonical.isEmpty() ? QDir(dataFolder).absolutePath() : canonical;
    // The first 16 hex characters (64 bits) of the SHA-256; hex holds no dash, so waiting() can
    // tell the id from the time that follows it.
    return QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256).toHex().left(16));
}

const QString kBaseName = QStringLiteral("base.sha256");

// What the data folder held when the changes were kept: they are put in place only over that same content, so
// a kept set never undoes what a later run saved.
std::optional<QByteArray> fingerprint(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (DataFile f : DataFileSet::files()) {
        QByteArray content;
        // Any file that cannot be read, a missing one included, makes the whole fingerprint
        // absent.
        if (!LineFile::readRaw(folder + QLatin1Char('/') + DataFileSet::fileName(f), &content).ok())
            return std::nullopt;
        // Each file goes in as its byte count, a colon and its content, so bytes moved across a
        // file boundary change the result: files "ab" and "c" hash "2:ab1:c", while "a" and "bc"
        // hash "1:a2:bc".
        hash.addData(QByteArray::number(content.size()) + ':');
        hash.addData(content);
    }
    return hash.result().toHex();
}

bool makePrivateFolder(const QString& path, QString* error)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST) {
        *error = SystemError::about(path, errno);
        return false;
    }
    return true;
}

} // namespace

QString UnsavedChanges::root(const Places& places)
{
    return places.stateFolder() + QStringLiteral("/unsaved");
}

QString UnsavedChanges::folderName(const QString& dataFolder, const QDateTime& since)
{
    // The same folder and 'since' always give the same name, so a second keep in one run writes
    // into the folder of the first.
    return folderId(dataFolder) + QLatin1Char('-') + since.toString(kTimeFormat);
}

QList<UnsavedChanges::Kept> UnsavedChanges::waiting(const Places& places)
{
    QList<Kept> kept;
    const QDir folder(root(places));
    const QRegularExpression name(QStringLiteral("^%1-(\\d{8}-\\d{6})$").arg(folderId(places.dataFolder())));
    // All matches share the id prefix, so sorting by name sorts by time, oldest first.
    for (const QString& entry : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const auto match = name.match(entry);
        if (!match.hasMatch())
            continue;
        const QDateTime since = QDateTime::fromString(match.captured(1), kTimeFormat);
        if (!since.isValid())
            continue;
        // A keep cut short is finished or undone; one undone before it counted left nothing to offer.
        const QString path = folder.filePath(entry);
        SetTransaction::recover(path, nullptr);
        // After recover() removes leftover .new and temporary files, a keep cut short before its
        // journal leaves an empty folder; it is deleted here instead of being offered.
        if (QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            QDir(path).removeRecursively();
            continue;
        }
        kept.append({path, since});
    }
    return kept;
}

bool UnsavedChanges::keep(const WorkingCopies& copies, const QDateTime& since, QString* path, QString* error)
{
    const DataFileSet& set = copies.set();
    const AtRestForm& form = copies.form();
    const QString top = root(set.places());
    // The parents get ordinary permissions; KESENOT's own folders are owner-only.
    QDir().mkpath(QFileInfo(set.places().stateFolder()).absolutePath());
    if (!makePrivateFolder(set.places().stateFolder(), error) || !makePrivateFolder(top, error))
        return false;
    // The folder for this 'since' is reused, and the transaction replaces whatever an earlier keep
    // wrote there.
    const QString folder = top + QLatin1Char('/') + folderName(set.places().dataFolder(), since);
    if (!makePrivateFolder(folder, error))
        return false;

    SetTransaction transaction(folder);
    for (DataFile f : DataFileSet::files()) {
        QByteArray content;
        const LineFile::ReadResult working = LineFile::readRaw(set.workingPath(f), &content);
        if (working.ok()) {
            transaction.replace(DataFileSet::fileName(f), form.nextSaveForm(f, content));
            continue;
        }
        // A file this run never changed is kept as the data folder has it, so the kept set is whole. An encrypted
        // one is sealed again with the others, as one save.
        const LineFile::ReadResult atRest = LineFile::readRaw(set.atRestPath(f), &content);
        if (!atRest.ok()) {
            *error = QStringLiteral("%1: %2").arg(set.atRestPath(f), atRest.error);
            return false;
        }
        // A scrambled at-rest file is kept as it lies. A read or open failure ends the keep before
        // the transaction writes anything, although the folders may already exist.
        if (form.isEncrypted()) {
            QString why;
            const std::optional<QByteArray> plain = form.plainOf(f, content, &why);
            if (!plain) {
                *error = QStringLiteral("%1: %2").arg(set.atRestPath(f), why);
                return false;
            }
            content = form.nextSaveForm(f, *plain);
        }
        transaction.replace(DataFileSet::fileName(f), content);
    }
    // Where these belong, for whoever finds the folder.
    transaction.replace(QStringLiteral("data-folder.txt"),
                        LineFile::joinLines({QFile::encodeName(set.places().dataFolder())}));
    const std::optional<QByteArray> base = fingerprint(set.places().dataFolder());
    if (!base) {
        *error = QStringLiteral("the data files in %1 cannot be read").arg(set.places().dataFolder());
        return false;
    }
    transaction.replace(kBaseName, *base + "\r\n");
    // CommittedButUnfinished counts as kept: its journal exists, and waiting() or adopt() finishes
    // the renames through recover().
    if (transaction.commit(error) == SetTransaction::Outcome::NothingChanged)
        return false;
    *path = folder;
    return true;
}

UnsavedChanges::Adopt UnsavedChanges::adopt(WorkingCopies& copies, const Kept& kept, QString* error)
{
    const DataFileSet& set = copies.set();
    const AtRestForm& form = copies.form();
    // A keep cut short is finished (or undone) first, as the data folder's own changes are.
    if (!SetTransaction::recover(kept.path, error))
        return Adopt::Refused;
    QByteArray currentData;
    QString why;
    std::optional<QByteArray> currentPlain;
    if (const auto read = LineFile::readRaw(set.atRestPath(DataFile::DATA), &currentData); read.ok())
        currentPlain = form.plainOf(DataFile::DATA, currentData, &why);
    if (!currentPlain) {
        *error = QStringLiteral("%1: %2").arg(set.atRestPath(DataFile::DATA), why);
        return Adopt::Failed;
    }
    const QByteArray passwordLine = currentPlain->left(currentPlain->indexOf("\r\n"));

    const std::optional<QByteArray> now = fingerprint(set.places().dataFolder());
    // Both fingerprints must exist; a kept folder missing a file never counts as already in place.
    if (now && now == fingerprint(kept.path)) {
        forget(kept.path); // put in place by a run that ended before it could clear the folder
        return Adopt::Adopted;
    }
    QByteArray base;
    LineFile::readRaw(kept.path + QLatin1Char('/') + kBaseName, &base);
    // A missing base.sha256 leaves 'base' empty, which never equals a fingerprint, so the adopt is
    // refused; so is one whose data folder cannot be fingerprinted.
    if (!now || base.trimmed() != *now) {
        *error = QStringLiteral("The data files were changed after these changes were kept; putting them in place "
                                "would undo the later changes.");
        return Adopt::Refused;
    }

    SetTransaction transaction(set.places().dataFolder());
    for (DataFile f : DataFileSet::files()) {
        const QString name = DataFileSet::fileName(f);
        const QString path = kept.path + QLatin1Char('/') + name;
        QByteArray content;
        const LineFile::ReadResult read = LineFile::readRaw(path, &content);
        if (!read.ok()) {
            *error = QStringLiteral("%1: %2").arg(path, read.error);
            return Adopt::Refused;
        }
        const std::optional<QByteArray> plain = form.plainOf(f, content, &why);
        if (!plain) {
            *error = QStringLiteral("%1: %2").arg(path, why);
            return Adopt::Refused;
        }
        // With a null at-rest view the whole-records rule is skipped, so a kept file may end
        // inside a record; only its CR LF shape and, once known, the working copies' password line
        // are checked.
        if (const auto refused = copies.checkWorkingCopy(f, *plain, QByteArrayView())) {
            *error = QStringLiteral("%1: %2").arg(path, *refused);
            return Adopt::Refused;
        }
        if (plain->left(plain->indexOf("\r\n")) != passwordLine) {
            *error = QStringLiteral("%1: its first line is not the password line of the data files").arg(path);
            return Adopt::Refused;
        }
        if (const auto bad = DataFileSet::checkStructure(f, *plain, false)) {
            *error = QStringLiteral("%1 is damaged at line %2: %3").arg(path).arg(bad->line).arg(bad->what);
            return Adopt::Refused;
        }
        // Only what differs is written: a data folder short of room takes the change all the same.
        QByteArray current;
        if (!LineFile::readRaw(set.atRestPath(f), &current).ok() || current != content)
            transaction.replace(name, content);
    }
    // If every kept file already matches, no transaction runs and the kept set still counts as
    // adopted; CommittedButUnfinished also counts, because the journal makes the change happen.
    if (!transaction.isEmpty() && transaction.commit(error) == SetTransaction::Outcome::NothingChanged)
        return Adopt::Failed;
    forget(kept.path);
    return Adopt::Adopted;
}

bool UnsavedChanges::setAside(const Kept& kept, QString* path, QString* error)
{
    const QString target = kept.path + kAsideSuffix;
    // A plain rename inside the unsaved folder; it fails while a non-empty folder already holds
    // the -aside name, and the kept set then stays where it is.
    if (::rename(QFile::encodeName(kept.path).constData(), QFile::encodeName(target).constData()) != 0) {
        *error = SystemError::about(kept.path, errno);
        return false;
    }
    *path = target;
    return true;
}

void UnsavedChanges::forget(const QString& path)
{
    QDir(path).removeRecursively();
}
