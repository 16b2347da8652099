#include "Backups.h"

#include "platform/SystemError.h"
#include "store/AtRestWriter.h"
#include "store/LineFile.h"
#include "store/Scrambler.h"
#include "store/SetTransaction.h"
#include "store/WorkingCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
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
bool copySet(const Places& places, const QString& name, bool asFarAsReadable, QString* error,
             const QDateTime& stamp = {})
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
        // The moment of the copy by the program's clock, which the list reads back; sealing a backup later
        // rewrites its five data files but never its settings file.
        if (stamp.isValid()) {
            const qint64 ms = stamp.toMSecsSinceEpoch();
            const timespec times[2] = {{ms / 1000, (ms % 1000) * 1000000}, {ms / 1000, (ms % 1000) * 1000000}};
            ::utimensat(AT_FDCWD, QFile::encodeName(partial + QLatin1Char('/') + file).constData(), times, 0);
        }
    }
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(backups.filePath(name)).constData()) != 0) {
        *error = SystemError::about(backups.filePath(name), errno);
        QDir(partial).removeRecursively();
        return false;
    }
    return true;
}

// A backup's five files as a start checks a set.
DataFileSet::SetCheck checkOf(const QString& folder)
{
    return DataFileSet(Places(folder, folder)).checkSet();
}

// Five files that belong together: a backup that can be restored, checked as a start checks the set.
bool isWholeSet(const QString& folder)
{
    return !checkOf(folder).refusal();
}

// Why a backup's files cannot be taken as a set, in a few words.
QString whyNotWhole(const DataFileSet::SetCheck::Refusal& refusal)
{
    using Reason = DataFileSet::SetCheck::Reason;
    const QString name = DataFileSet::fileName(refusal.file);
    switch (refusal.reason) {
    case Reason::Missing:
        return QStringLiteral("%1 is missing").arg(name);
    case Reason::PasswordsDiffer:
        return QStringLiteral("%1 does not belong with the other files").arg(name);
    case Reason::Damaged:
        return QStringLiteral("%1 is damaged or cut short").arg(name);
    case Reason::UnknownVersion:
        return QStringLiteral("%1 was encrypted by a later version of KESENOT").arg(name);
    case Reason::NotUsable:
        return QStringLiteral("%1 cannot be used: %2").arg(name, refusal.detail);
    case Reason::BadStructure:
        return QStringLiteral("%1 is damaged at line %2: %3").arg(name).arg(refusal.line).arg(refusal.detail);
    case Reason::Exchanged:
        return QStringLiteral("%1 holds the data of %2").arg(name, refusal.detail);
    case Reason::OtherSave:
        return QStringLiteral("%1 is not from the same save as the other files").arg(name);
    }
    return name;
}

// Every folder that is named as a backup, whole or not, newest first.
QList<Backups::Entry> backupFolders(const Places& places)
{
    QList<Backups::Entry> entries;
    const QDir backups(Backups::folder(places));
    for (const QString& name : backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed)) {
        Backups::Entry entry;
        entry.name = name;
        entry.path = backups.filePath(name);
        if (dayName().match(name).hasMatch()) {
            entry.when = QDateTime(QDate::fromString(name, Qt::ISODate), QTime(0, 0));
            // The time of the copy, from its settings file; a backup of an older version has none of that day.
            const QDateTime copied =
                QFileInfo(entry.path + QLatin1Char('/') + DataFileSet::settingsFileName()).lastModified();
            if (copied.isValid() && copied.date() == entry.when.date()) {
                entry.when = copied;
                entry.timeKnown = true;
            }
        } else if (keptName().match(name).hasMatch()) {
            entry.when = QDateTime::fromString(name, QStringLiteral("yyyy-MM-dd-HHmmss"));
            entry.keptBeforeRestore = true;
            entry.timeKnown = true;
        } else {
            continue;
        }
        if (entry.when.isValid())
            entries.append(entry);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Backups::Entry& a, const Backups::Entry& b) { return a.when > b.when; });
    return entries;
}

// A backup whose sealing a kill cut short is finished (or, before its journal, left as it was) before anything
// reads it; the leftovers of a removal go too.
bool recoverResealing(const Places& places, QString* error);

bool recoverFolders(const Places& places, QString* error)
{
    bool ok = recoverResealing(places, error);
    for (const Backups::Entry& backup : backupFolders(places)) {
        QString why;
        if (!SetTransaction::recover(backup.path, &why)) {
            if (error && error->isEmpty())
                *error = why;
            ok = false;
        }
    }
    QDir backups(Backups::folder(places));
    for (const QString& removed : backups.entryList({QStringLiteral(".partial-removed-*")}, QDir::Dirs | QDir::Hidden))
        QDir(backups.filePath(removed)).removeRecursively();
    return ok;
}

// The first bytes of a file, enough for a sealed file's header, read the careful way every data file is.
bool readHead(const QString& path, QByteArray* head)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    if (ok) {
        head->resize(256);
        const ssize_t n = ::read(fd, head->data(), size_t(head->size()));
        ok = n >= 0;
        head->resize(ok ? n : 0);
    }
    ::close(fd);
    return ok;
}

// The header all five files of a backup are sealed with, read from their first bytes; nothing when they are
// not all sealed alike.
std::optional<SealHeader> commonHeader(const QString& folder)
{
    std::optional<SealHeader> common;
    for (DataFile f : DataFileSet::files()) {
        QByteArray head;
        SealHeader header;
        if (!readHead(folder + QLatin1Char('/') + DataFileSet::fileName(f), &head) ||
            SealedFile::kindOf(head, &header) != SealedFile::Kind::Sealed || (common && !(*common == header)))
            return std::nullopt;
        common = header;
    }
    return common;
}

// A password change prepares the backups of the old key sealed with the new one in ".reseal-<name>" beside
// them, before the set changes; once it has, they take the backups' places (the old ones are renamed
// ".replaced-<name>" on the way). Whichever step a kill interrupts, the set's own header tells which key won.
QString resealName(const QString& name)
{
    return QStringLiteral(".reseal-") + name;
}

QString replacedName(const QString& name)
{
    return QStringLiteral(".replaced-") + name;
}

bool renameFolder(const QString& from, const QString& to, QString* error)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error && error->isEmpty())
        *error = SystemError::about(from, errno);
    return false;
}

// Puts every prepared backup in place when the data folder's set has their key, or drops them when it has not;
// an old backup that a kill left renamed goes back to its name, or goes once its new form is in place.
bool recoverResealing(const Places& places, QString* error)
{
    const QString root = Backups::folder(places);
    QDir backups(root);
    const QStringList hidden = backups.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    if (std::none_of(hidden.begin(), hidden.end(), [](const QString& n) {
            return n.startsWith(QLatin1String(".reseal-")) || n.startsWith(QLatin1String(".replaced-"));
        }))
        return true;
    QByteArray head;
    SealHeader setHeader;
    const bool setSealed = readHead(places.dataPath(DataFileSet::fileName(DataFile::DATA)), &head) &&
                           SealedFile::kindOf(head, &setHeader) == SealedFile::Kind::Sealed;
    bool ok = true;
    for (const QString& entry : hidden) {
        if (entry.startsWith(QLatin1String(".reseal-")) && entry.endsWith(QLatin1String(".partial")))
            QDir(backups.filePath(entry)).removeRecursively();
    }
    for (const QString& entry : hidden) {
        if (!entry.startsWith(QLatin1String(".reseal-")) || entry.endsWith(QLatin1String(".partial")))
            continue;
        const QString name = entry.mid(QStringLiteral(".reseal-").size());
        const QString prepared = backups.filePath(entry);
        const std::optional<SealHeader> header = commonHeader(prepared);
        if (!setSealed || !header || !header->sameKey(setHeader)) {
            QDir(prepared).removeRecursively();
            continue;
        }
        if (backups.exists(name))
            ok = renameFolder(backups.filePath(name), backups.filePath(replacedName(name)), error) && ok;
        if (!backups.exists(name))
            ok = renameFolder(prepared, backups.filePath(name), error) && ok;
    }
    AtRestWriter::syncFolder(root, nullptr);
    for (const QString& entry : backups.entryList({QStringLiteral(".replaced-*")}, QDir::Dirs | QDir::Hidden)) {
        const QString name = entry.mid(QStringLiteral(".replaced-").size());
        if (backups.exists(name))
            QDir(backups.filePath(entry)).removeRecursively();
        else
            ok = renameFolder(backups.filePath(entry), backups.filePath(name), error) && ok;
    }
    AtRestWriter::syncFolder(root, nullptr);
    return ok;
}

// Whether any of a backup's five files can be read without a key: a scrambled one.
bool holdsReadable(const QString& folder)
{
    for (DataFile f : DataFileSet::files()) {
        QByteArray head;
        if (readHead(folder + QLatin1Char('/') + DataFileSet::fileName(f), &head) &&
            SealedFile::kindOf(head) == SealedFile::Kind::Plain)
            return true;
    }
    return false;
}

QByteArray withPasswordLine(const QByteArray& plain, const QByteArray& passwordLine)
{
    const qsizetype firstEnd = plain.indexOf("\r\n");
    return passwordLine + "\r\n" + (firstEnd < 0 ? QByteArray() : plain.mid(firstEnd + 2));
}

// The rules a backup's files are bound to: those of the settings file beside them, else those they were bound
// to, else the data folder's (a restore keeps the current settings when the backup has none).
QByteArray rulesOfBackup(const QString& folder, const std::optional<SealBinding>& binding)
{
    for (const QString& settings : {folder + QLatin1Char('/') + DataFileSet::settingsFileName(),
                                    folder + QStringLiteral("/../../") + DataFileSet::settingsFileName()}) {
        QByteArray content;
        if (LineFile::readRaw(settings, &content).ok() && !DataFileSet::rulesOf(content).isEmpty())
            return DataFileSet::rulesOf(content);
        if (binding && !binding->rules.isEmpty())
            return binding->rules;
    }
    return {};
}

// The five files of the backup in 'folder' made plain (opened with 'opener', or unscrambled when there is
// none), each given 'passwordLine' as its first line and sealed with 'key', as save 'generation' (by default the
// backup's own: none for a scrambled one). Nothing, with 'why' set, when one of them does not open or its
// records are not whole.
std::optional<Backups::SetFiles> sealedAnew(const QString& folder, const SetKey* opener, const SetKey& key,
                                            const QByteArray& passwordLine, std::optional<quint64> generation,
                                            QString* why)
{
    std::array<QByteArray, DataFileSet::kCount> plains;
    std::optional<SealBinding> binding;
    for (DataFile f : DataFileSet::files()) {
        const QString name = DataFileSet::fileName(f);
        QByteArray content;
        const LineFile::ReadResult read = LineFile::readRaw(folder + QLatin1Char('/') + name, &content);
        if (!read.ok()) {
            *why = QStringLiteral("%1 cannot be read: %2")
                       .arg(name,
                            read.status == LineFile::Status::NotFound ? QStringLiteral("it is missing") : read.error);
            return std::nullopt;
        }
        std::optional<QByteArray> plain;
        if (opener) {
            if (std::optional<SealedFile::Opened> opened = Backups::openBackupFile(*opener, f, content)) {
                plain = std::move(opened->plain);
                if (f == DataFile::DATA)
                    binding = opened->binding;
            }
        } else if (SealedFile::kindOf(content) == SealedFile::Kind::Plain || LineFile::isCrLfText(content)) {
            plain = Scrambler::unscrambleText(content);
        }
        if (!plain) {
            *why = opener ? QStringLiteral("%1 does not open with your password").arg(name)
                          : QStringLiteral("%1 is not scrambled like the other files").arg(name);
            return std::nullopt;
        }
        if (const auto bad = DataFileSet::checkStructure(f, *plain, false)) {
            *why = QStringLiteral("%1 is damaged at line %2: %3").arg(name).arg(bad->line).arg(bad->what);
            return std::nullopt;
        }
        plains[int(f)] = withPasswordLine(*plain, passwordLine);
    }
    const quint64 save = generation.value_or(binding ? binding->generation : 0);
    const QByteArray rules = rulesOfBackup(folder, binding);
    Backups::SetFiles files;
    for (DataFile f : DataFileSet::files())
        files.append({DataFileSet::fileName(f), Backups::sealBackupFile(key, f, plains[int(f)], save, rules)});
    return files;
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
        else if (dayName().match(name).hasMatch() && isWholeSet(backups.filePath(name)))
            ++good;
    }
}

} // namespace

QString Backups::folder(const Places& places)
{
    return places.dataPath(QStringLiteral("backups"));
}

bool Backups::makeDaily(const DataFileSet& set, const QDateTime& now, QString* error)
{
    QString why;
    if (!error)
        error = &why;
    for (DataFile f : DataFileSet::files()) {
        // An incomplete set is the password window's to report; it is not worth keeping.
        if (!QFile::exists(set.atRestPath(f)))
            return true;
    }
    // A backup whose sealing was cut short counts towards the ten only once it is whole again.
    recoverFolders(set.places(), nullptr);
    if (!copySet(set.places(), now.date().toString(Qt::ISODate), false, error, now))
        return false;
    prune(set.places());
    return true;
}

bool Backups::anyMade(const Places& places)
{
    return !backupFolders(places).isEmpty();
}

QList<Backups::Entry> Backups::list(const Places& places)
{
    recoverFolders(places, nullptr);
    QList<Entry> entries;
    for (Entry entry : backupFolders(places)) {
        const DataFileSet::SetCheck check = checkOf(entry.path);
        if (check.refusal())
            continue;
        entry.encrypted = check.isEncrypted();
        if (entry.encrypted)
            entry.header = check.headers[0];
        for (const QString& file : setFileNames())
            entry.bytes += QFileInfo(entry.path + QLatin1Char('/') + file).size();
        entries.append(entry);
    }
    return entries;
}

QList<Backups::Entry> Backups::inOfferOrder(const Places& places)
{
    QList<Entry> entries = list(places);
    std::stable_partition(entries.begin(), entries.end(), [](const Entry& e) { return !e.keptBeforeRestore; });
    return entries;
}

bool Backups::holdsTheDataFolderSet(const Places& places, const Entry& backup)
{
    for (DataFile f : DataFileSet::files()) {
        const QString name = DataFileSet::fileName(f);
        QByteArray ours;
        QByteArray theirs;
        if (!LineFile::readRaw(places.dataPath(name), &ours).ok() ||
            !LineFile::readRaw(backup.path + QLatin1Char('/') + name, &theirs).ok() || ours != theirs)
            return false;
    }
    return true;
}

std::optional<Backups::SetFiles> Backups::filesOf(const Entry& backup, QString* error)
{
    SetFiles files;
    for (const QString& file : setFileNames()) {
        const QString from = backup.path + QLatin1Char('/') + file;
        if (file == DataFileSet::settingsFileName() && !QFile::exists(from))
            continue; // a backup from before the settings were kept: the current settings stay
        QByteArray content;
        const LineFile::ReadResult read = LineFile::readRaw(from, &content);
        if (!read.ok()) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(
                    from, read.status == LineFile::Status::NotFound ? QStringLiteral("file not found") : read.error);
            return std::nullopt;
        }
        files.append({file, content});
    }
    return files;
}

std::optional<Backups::SetFiles> Backups::filesSealedFor(const Entry& backup, const SetKey& key,
                                                         const QByteArray& passwordLine, quint64 generation,
                                                         QString* error)
{
    QString why;
    if (!error)
        error = &why;
    const DataFileSet::SetCheck check = checkOf(backup.path);
    if (const auto refusal = check.refusal()) {
        *error = whyNotWhole(*refusal);
        return std::nullopt;
    }
    // A backup sealed with the set's own header opens with the set's key; one of an earlier salt needs a key of
    // its own, made from the same password.
    std::unique_ptr<SetKey> derived;
    const SetKey* opener = nullptr;
    if (check.isEncrypted()) {
        if (check.headers[0].sameKey(key.header)) {
            opener = &key;
        } else {
            derived = deriveBackupKey(passwordLine, check.headers[0]);
            if (!derived) {
                *error = QStringLiteral("no key could be made for it (not enough memory)");
                return std::nullopt;
            }
            opener = derived.get();
        }
    }
    std::optional<SetFiles> files = sealedAnew(backup.path, opener, key, passwordLine, generation + 1, error);
    if (!files)
        return std::nullopt;
    const QString settings = backup.path + QLatin1Char('/') + DataFileSet::settingsFileName();
    if (QFile::exists(settings)) {
        QByteArray content;
        const LineFile::ReadResult read = LineFile::readRaw(settings, &content);
        if (!read.ok()) {
            *error = QStringLiteral("%1 cannot be read: %2").arg(DataFileSet::settingsFileName(), read.error);
            return std::nullopt;
        }
        files->append({DataFileSet::settingsFileName(), content});
    }
    return files;
}

bool Backups::restore(const Places& places, const Entry& backup, const QDateTime& now, QString* error)
{
    // Read before anything changes: the backup may be the very folder the current set is kept in.
    const std::optional<SetFiles> files = filesOf(backup, error);
    return files && restore(places, *files, now, error);
}

bool Backups::restore(const Places& places, const SetFiles& files, const QDateTime& now, QString* error)
{
    QString why;
    if (!error)
        error = &why;
    SetTransaction transaction(places.dataFolder());
    for (const auto& [name, content] : files)
        transaction.replace(name, content);
    if (!copySet(places, now.toString(QStringLiteral("yyyy-MM-dd-HHmmss")), true, error))
        return false;
    // Once the journal is written the restore has happened; what is left of it the next start finishes.
    return transaction.commit(error) != SetTransaction::Outcome::NothingChanged;
}

Backups::Sealing Backups::sealAll(const Places& places, const SetKey& key, const QByteArray& passwordLine,
                                  const SetKey* previousKey)
{
    Sealing result;
    if (passwordLine.isNull()) {
        result.error = QStringLiteral("The password of the data files is not known yet.");
        return result;
    }
    recoverFolders(places, &result.error);
    for (const Entry& backup : backupFolders(places)) {
        // Most backups are decided by their headers alone: sealed with this key already, or with another
        // password than the set's (which this run cannot open, and which nobody can read without it).
        const SetKey* opener = nullptr;
        if (const std::optional<SealHeader> header = commonHeader(backup.path)) {
            if (!previousKey || !header->sameKey(previousKey->header))
                continue;
            opener = previousKey;
        } else if (!holdsReadable(backup.path)) {
            continue;
        } else if (const auto refusal = checkOf(backup.path).refusal()) {
            result.notWhole.append({backup, whyNotWhole(*refusal)});
            continue;
        }
        QString why;
        const std::optional<SetFiles> files = sealedAnew(backup.path, opener, key, passwordLine, std::nullopt, &why);
        if (!files) {
            result.notWhole.append({backup, why});
            continue;
        }
        // The five go in at once: a kill leaves the backup whole, as it was or sealed.
        SetTransaction transaction(backup.path);
        for (const auto& [name, content] : *files)
            transaction.replace(name, content);
        const SetTransaction::Outcome outcome = transaction.commit(&why);
        if (outcome != SetTransaction::Outcome::NothingChanged)
            ++result.sealed;
        if (outcome != SetTransaction::Outcome::Committed) {
            result.error = why;
            break;
        }
    }
    return result;
}

Backups::Sealing Backups::prepareResealing(const Places& places, const SetKey& previousKey, const SetKey& key,
                                           const QByteArray& passwordLine)
{
    Sealing result;
    recoverFolders(places, &result.error);
    const QString root = folder(places);
    for (const Entry& backup : backupFolders(places)) {
        const std::optional<SealHeader> header = commonHeader(backup.path);
        if (!header || !header->sameKey(previousKey.header))
            continue;
        QString why;
        const std::optional<SetFiles> files =
            sealedAnew(backup.path, &previousKey, key, passwordLine, std::nullopt, &why);
        if (!files)
            continue; // left with the old key, for sealAll to report after the change
        const QString partial = root + QLatin1Char('/') + resealName(backup.name) + QStringLiteral(".partial");
        QDir(partial).removeRecursively();
        bool written = makeFolder(partial, &why);
        for (const auto& [name, content] : *files) {
            if (written)
                written = AtRestWriter::replace(partial + QLatin1Char('/') + name, content, &why);
        }
        // The settings file goes along as it is, with the time the backup was made.
        const QString settings = backup.path + QLatin1Char('/') + DataFileSet::settingsFileName();
        if (written && QFile::exists(settings)) {
            const QString copy = partial + QLatin1Char('/') + DataFileSet::settingsFileName();
            written = copyFile(settings, copy, &why);
            struct stat st
            {
            };
            if (written && ::stat(QFile::encodeName(settings).constData(), &st) == 0) {
                const timespec times[2] = {st.st_atim, st.st_mtim};
                ::utimensat(AT_FDCWD, QFile::encodeName(copy).constData(), times, 0);
            }
        }
        if (!written || !renameFolder(partial, root + QLatin1Char('/') + resealName(backup.name), &why)) {
            QDir(partial).removeRecursively();
            result.error = why;
            break;
        }
        ++result.sealed;
    }
    AtRestWriter::syncFolder(root, nullptr);
    return result;
}

bool Backups::finishResealing(const Places& places, QString* error)
{
    return recoverResealing(places, error);
}

Backups::Sealing Backups::sealLeftovers(const WorkingCopies& copies)
{
    const SetKey* key = copies.form().key();
    if (!key)
        return {};
    return sealAll(copies.set().places(), *key, copies.passwordLine());
}

bool Backups::remove(const Places& places, const Entry& backup, QString* error)
{
    // Renamed first, so that it is gone from the list at once; the files follow.
    const QString root = folder(places);
    const QString aside = root + QStringLiteral("/.partial-removed-") + backup.name;
    QDir(aside).removeRecursively();
    if (::rename(QFile::encodeName(backup.path).constData(), QFile::encodeName(aside).constData()) != 0) {
        if (error)
            *error = SystemError::about(backup.path, errno);
        return false;
    }
    AtRestWriter::syncFolder(root, nullptr);
    QDir(aside).removeRecursively();
    return true;
}

QByteArray Backups::sealBackupFile(const SetKey& key, DataFile file, const QByteArray& plain, quint64 generation,
                                   const QByteArray& rules)
{
    return SealedFile::seal(key, {DataFileSet::fileName(file).toLatin1(), generation, rules}, plain);
}

std::optional<SealedFile::Opened> Backups::openBackupFile(const SetKey& key, DataFile file, QByteArrayView content)
{
    return SealedFile::open(key, content, DataFileSet::fileName(file).toLatin1());
}

std::unique_ptr<SetKey> Backups::deriveBackupKey(QByteArrayView passwordLine, const SealHeader& header)
{
    return SealedFile::deriveKey(passwordLine, header);
}

std::unique_ptr<SetKey> Backups::copyKey(const SetKey& key)
{
    auto copy = std::make_unique<SetKey>();
    copy->header = key.header;
    std::memcpy(copy->key.bytes(), key.key.bytes(), SecretKey::kSize);
    return copy;
}
