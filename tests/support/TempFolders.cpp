/*
 * Makes the data and work folders under the temporary root with owner-only access, and gives
 * static helpers to inspect, read and write files. The scrambled helpers split or join lines with
 * LineFile and pass each line through Scrambler.
 */
#include "TempFolders.h"

#include "store/LineFile.h"
#include "store/Scrambler.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

TempFolders::TempFolders()
{
    QDir().mkpath(dataFolder());
    QDir().mkpath(workFolder());
    // Both get 0700; the state folder is not made here.
    QFile::setPermissions(dataFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(workFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

int TempFolders::mode(const QString& path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // Keeps the permission, setuid, setgid and sticky bits, so a 0600 file gives octal 600. lstat
    // reads a link itself, not its target.
    return int(st.st_mode & 07777);
}

QByteArray TempFolders::readAll(const QString& path)
{
    QFile f(path);
    // A missing file reads as empty.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void TempFolders::writeAll(const QString& path, const QByteArray& content)
{
    QFile f(path);
    // A file that cannot be opened is left unwritten, with no error.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

QList<QByteArray> TempFolders::unscrambledLines(const QString& path)
{
    QList<QByteArray> lines = LineFile::splitLines(readAll(path));
    for (auto& l : lines)
        l = Scrambler::unscramble(l);
    return lines;
}

void TempFolders::writeScrambled(const QString& path, const QList<QByteArray>& plainLines)
{
    QList<QByteArray> lines;
    for (const auto& l : plainLines)
        lines.append(Scrambler::scramble(l));
    writeAll(path, LineFile::joinLines(lines));
}
