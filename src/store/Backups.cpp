#include "Backups.h"

#include "platform/SystemError.h"
#include "store/LineFile.h"
#include "store/SetTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QRegularExpression& dayName()
{
    static const QRegularExpression name(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return name;
}

const QRegularExpression& keptName()
{
    static const QRegularExpression name(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}-\\d{6}$"));
    return name;
}

// The files a backup holds: the five and, where it lies beside them, the settings file that describes them.
QStringList setFileNames()
{
    QStringList names;
    for (DataFile f : DataFileSet::files())
        names.append(DataFileSet::fileName(f));
    names.append(DataFileSet::settingsFileName());
    return names;
}

bool copyFile(const QString& from, const QString& to, QString* error)
{
    QByteArray content;
    const LineFile::ReadResult read = LineFile::readRaw(from, &content);
    if (!read.ok()) {
        *error = QStringLiteral("%1: %2").arg(from, read.error);
        return false;
    }
    // Every write, the flush to disk and the close are checked: a backup cut short by a full disk is no backup.
    const QByteArray name = QFile::encodeName(to);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = SystemError::about(to, errno);
        return false;
    }
    qsizetype done = 0;
    int code = 0;
    while (done < content.size() && code == 0) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n < 0 && errno != EINTR)
            code = errno;
        else if (n > 0)
            done += n;
    }
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code != 0) {
        *error = SystemError::about(to, code);
        return false;
    }
    return true;
}

bool makeFolder(const QString& path, QString* error)
{
    if (QDir(path).exists())
        return true;
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0) {
        *error = SystemError::about(path, errno);
        return false;
    }
    return true;
}

// Copies the files of the data folder that are there into backups/<name>/, which gets its name only when
// every copy is in it. A backup of that name already there is kept as it is. A file that cannot be read stops
// the copy, unless 'asFarAsReadable' (a set about to be replaced is kept as far as it can be).
bool copySet(const Places& places, const QString& name, bool asFarAsReadable, QString* error)
{
    const QString root = Backups::folder(places);
    if (!makeFolder(root, error))
        return false;
    QDir backups(root);
    // What an interrupted copy left behind is never a backup.
    for (const QString& partial : backups.entryList({QStringLiteral(".partial-*")}, QDir::Dirs | QDir::Hidden))
        QDir(backups.filePath(partial)).removeRecursively();
    if (backups.exists(name))
        return true;
    const QString partialName = QStringLiteral(".partial-") + name;
    const QString partial = backups.filePath(partialName);
    if (!makeFolder(partial, error))
        return false;
    for (const QString& file : setFileNames()) {
        if (!QFile::exists(places.dataPath(file)))
            continue;
        QByteArray probe;
        if (asFarAsReadable && !LineFile::readRaw(places.dataPath(file), &probe).ok())
            continue;
        if (!copyFile(places.dataPath(file), partial + QLatin1Char('/') + file, error)) {
            QDir(partial).removeRecursively();
            return false;
        }
    }
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(backups.filePath(name)).constData()) != 0) {
        *error = SystemError::about(backups.filePath(name), errno);
        QDir(partial).removeRecursively();
        return false;
    }
    return true;
}

// Five files that belong together: a backup that can be restored, checked as a start checks the set.
bool isWholeSet(const QString& folder, const Places& places)
{
    return !DataFileSet(Places(folder, places.workFolder())).checkSet().refusal();
}

// Only whole days count towards the ten kept; whatever is older than the tenth whole day goes, sets kept
// before a restore included.
void prune(const Places& places)
{
    QDir backups(Backups::folder(places));
    QStringList names = backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    names.removeIf(
        [](const QString& name) { return !dayName().match(name).hasMatch() && !keptName().match(name).hasMatch(); });
    int good = 0;
    for (const QString& name : std::as_const(names)) {
        if (good >= Backups::kDaysKept)
            QDir(backups.filePath(name)).removeRecursively();
        else if (dayName().match(name).hasMatch() && isWholeSet(backups.filePath(name), places))
            ++good;
    }
}

} // namespace

QString Backups::folder(const Places& places)
{
    return places.dataPath(QStringLiteral("backups"));
}

bool Backups::makeDaily(const DataFileSet& set, const QDate& today, QString* error)
{
    QString why;
    if (!error)
        error = &why;
    for (DataFile f : DataFileSet::files()) {
        // An incomplete set is the password window's to report; it is not worth keeping.
        if (!QFile::exists(set.atRestPath(f)))
            return true;
    }
    if (!copySet(set.places(), today.toString(Qt::ISODate), false, error))
        return false;
    prune(set.places());
    return true;
}

QList<Backups::Entry> Backups::list(const Places& places)
{
    QList<Entry> entries;
    const QDir backups(folder(places));
    for (const QString& name : backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed)) {
        Entry entry;
        entry.name = name;
        entry.path = backups.filePath(name);
        if (dayName().match(name).hasMatch()) {
            entry.when = QDateTime(QDate::fromString(name, Qt::ISODate), QTime(0, 0));
        } else if (keptName().match(name).hasMatch()) {
            entry.when = QDateTime::fromString(name, QStringLiteral("yyyy-MM-dd-HHmmss"));
            entry.keptBeforeRestore = true;
        } else {
            continue;
        }
        if (!entry.when.isValid() || !isWholeSet(entry.path, places))
            continue;
        for (const QString& file : setFileNames())
            entry.bytes += QFileInfo(entry.path + QLatin1Char('/') + file).size();
        entries.append(entry);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.when > b.when; });
    return entries;
}

std::optional<Backups::Entry> Backups::newest(const Places& places)
{
    const QList<Entry> entries = list(places);
    if (entries.isEmpty())
        return std::nullopt;
    return entries.first();
}

bool Backups::restore(const Places& places, const Entry& backup, const QDateTime& now, QString* error)
{
    QString why;
    if (!error)
        error = &why;
    // Read before anything changes: the backup may be the very folder the current set is kept in.
    SetTransaction transaction(places.dataFolder());
    for (const QString& file : setFileNames()) {
        const QString from = backup.path + QLatin1Char('/') + file;
        if (file == DataFileSet::settingsFileName() && !QFile::exists(from))
            continue; // a backup from before the settings were kept: the current settings stay
        QByteArray content;
        const LineFile::ReadResult read = LineFile::readRaw(from, &content);
        if (!read.ok()) {
            *error = QStringLiteral("%1: %2").arg(
                from, read.status == LineFile::Status::NotFound ? QStringLiteral("file not found") : read.error);
            return false;
        }
        transaction.replace(file, content);
    }
    if (!copySet(places, now.toString(QStringLiteral("yyyy-MM-dd-HHmmss")), true, error))
        return false;
    // Once the journal is written the restore has happened; what is left of it the next start finishes.
    return transaction.commit(error) != SetTransaction::Outcome::NothingChanged;
}
