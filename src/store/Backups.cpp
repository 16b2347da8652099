#include "Backups.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

namespace {

const QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

bool copyFile(const QString& from, const QString& to, QString* error)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(from, source.errorString());
        return false;
    }
    const QByteArray content = source.readAll();
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        target.write(content) != content.size() || !target.flush() || ::fsync(target.handle()) != 0) {
        *error = QStringLiteral("%1: %2").arg(to, target.errorString());
        return false;
    }
    return true;
}

// Five files whose password lines agree: a day that can be restored, checked as a start checks the set.
bool isWholeSet(const QString& folder, const Places& places)
{
    const DataFileSet::SetCheck check = DataFileSet(Places(folder, places.workFolder())).checkSet();
    return !check.missing && check.passwordsEqual();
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
    const QString root = folder(set.places());
    QDir backups(root);
    if (!backups.exists()) {
        if (!QDir().mkpath(root) || !QFile::setPermissions(root, kOwnerOnlyFolder)) {
            *error = QStringLiteral("%1 cannot be created").arg(root);
            return false;
        }
    }

    // What an interrupted copy left behind is never a backup.
    for (const QString& partial : backups.entryList({QStringLiteral(".partial-*")}, QDir::Dirs | QDir::Hidden))
        QDir(backups.filePath(partial)).removeRecursively();

    const QString day = today.toString(Qt::ISODate);
    if (!backups.exists(day)) {
        // The day's folder gets its name only when all five files are in it.
        const QString partial = backups.filePath(QStringLiteral(".partial-") + day);
        if (!backups.mkdir(QStringLiteral(".partial-") + day) || !QFile::setPermissions(partial, kOwnerOnlyFolder)) {
            *error = QStringLiteral("%1 cannot be created").arg(partial);
            return false;
        }
        for (DataFile f : DataFileSet::files()) {
            if (!copyFile(set.atRestPath(f), partial + QLatin1Char('/') + DataFileSet::fileName(f), error)) {
                QDir(partial).removeRecursively();
                return false;
            }
        }
        if (!backups.rename(QStringLiteral(".partial-") + day, day)) {
            QDir(partial).removeRecursively();
            *error = QStringLiteral("%1 cannot be named %2").arg(partial, day);
            return false;
        }
    }

    // Only whole days count towards the ten kept; what is older than the tenth whole day goes.
    static const QRegularExpression dayName(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    QStringList days = backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    days.removeIf([](const QString& name) { return !dayName.match(name).hasMatch(); });
    int good = 0;
    for (const QString& day : std::as_const(days)) {
        if (good >= kDaysKept)
            QDir(backups.filePath(day)).removeRecursively();
        else if (isWholeSet(backups.filePath(day), set.places()))
            ++good;
    }
    return true;
}
