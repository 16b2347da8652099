/*
 * Works out the program's three folder paths from XDG variables, falling back to folders under
 * home or /tmp, and readies the work and data folders before use. Both prepare methods return a
 * message for the user instead of failing silently. The work folder must already be a private
 * folder of this user and is refused otherwise. An existing data folder has its mode reset to 0700
 * and must then be readable, writable and enterable.
 */
#include "Places.h"

#include "platform/SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Every stored path is cleaned, so dataPath and workPath join names onto it with a single slash;
// an empty state folder means defaultStateFolder().
Places::Places(QString dataFolder, QString workFolder, QString stateFolder)
    : m_dataFolder(QDir::cleanPath(std::move(dataFolder))), m_workFolder(QDir::cleanPath(std::move(workFolder))),
      m_stateFolder(QDir::cleanPath(stateFolder.isEmpty() ? defaultStateFolder() : std::move(stateFolder)))
{}

QString Places::defaultDataFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value is treated like an unset one.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/kesenot");
}

QString Places::defaultWorkFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        return runtime + QStringLiteral("/kesenot");
    // Example: for user id 1000 the fallback is /tmp/kesenot-1000.
    return QStringLiteral("/tmp/kesenot-%1").arg(::getuid());
}

QString Places::defaultStateFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/kesenot");
}

QString Places::dataPath(const QString& name) const
{
    return m_dataFolder + QLatin1Char('/') + name;
}

QString Places::workPath(const QString& name) const
{
    return m_workFolder + QLatin1Char('/') + name;
}

std::optional<QString> Places::prepareWorkFolder() const
{
    const QByteArray path = QFile::encodeName(m_workFolder);
    // Parents are made with ordinary permissions; only the last folder is created with mode 0700.
    // An existing one is accepted here and checked below.
    QDir().mkpath(QFileInfo(m_workFolder).absolutePath());
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        return QStringLiteral("KESENOT cannot create its work folder %1: %2.")
            .arg(m_workFolder, SystemError::text(errno));
    }
    struct stat st
    {
    };
    // lstat, not stat, so a symbolic link at the path itself is seen instead of followed.
    if (::lstat(path.constData(), &st) != 0) {
        return QStringLiteral("KESENOT cannot use its work folder %1: %2.").arg(m_workFolder, SystemError::text(errno));
    }
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("KESENOT will not use its work folder %1: it is a symbolic link.").arg(m_workFolder);
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("KESENOT will not use its work folder %1: it is not a folder.").arg(m_workFolder);
    if (st.st_uid != ::getuid())
        return QStringLiteral("KESENOT will not use its work folder %1: it belongs to another user.").arg(m_workFolder);
    // Any group or other permission bit refuses the folder instead of changing it; for example,
    // mode 0755 & 077 gives 055.
    if ((st.st_mode & 077) != 0) {
        return QStringLiteral("KESENOT will not use its work folder %1: other users can open it. "
                              "Remove it or make it private (chmod 700).")
            .arg(m_workFolder);
    }
    return std::nullopt;
}

std::optional<QString> Places::prepareDataFolder() const
{
    QFileInfo info(m_dataFolder);
    if (!info.exists()) {
        // Parents get ordinary permissions; the folder that holds the data is owner-only.
        const QString parent = info.absolutePath();
        // If mkpath fails, mkdir is not tried; a newly made folder is returned as usable without
        // the checks below.
        if (!QDir().mkpath(parent) || ::mkdir(QFile::encodeName(m_dataFolder).constData(), 0700) != 0) {
            return QStringLiteral("KESENOT cannot create its data folder %1: %2.")
                .arg(m_dataFolder, SystemError::text(errno));
        }
        return std::nullopt;
    }
    if (!info.isDir())
        return QStringLiteral("KESENOT cannot use its data folder %1: it is not a folder.").arg(m_dataFolder);
    // A folder the user made first, or one whose mode was changed, is made private again: the files in it
    // hold card numbers and banking passwords.
    const QByteArray path = QFile::encodeName(m_dataFolder);
    struct stat st
    {
    };
    if (::stat(path.constData(), &st) != 0)
        return QStringLiteral("KESENOT cannot use its data folder %1: %2.").arg(m_dataFolder, SystemError::text(errno));
    // Any mode other than exactly 0700 is reset, so 0750 is narrowed and 0500 widened for the
    // owner; chmod runs only in that case.
    if ((st.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0) {
        return QStringLiteral("KESENOT cannot make its data folder %1 private (readable by you only): %2. Other "
                              "users could read the data files there, so KESENOT does not start with it; make the "
                              "folder yours and private (chmod 700), or start KESENOT with another folder.")
            .arg(m_dataFolder, SystemError::text(errno));
    }
    // Checked after the chmod, so a folder of another user whose mode already was 0700 still fails
    // here.
    if (::access(QFile::encodeName(m_dataFolder).constData(), R_OK | W_OK | X_OK) != 0) {
        return QStringLiteral("KESENOT cannot write to its data folder %1. "
                              "Check the folder's permissions; no file was changed.")
            .arg(m_dataFolder);
    }
    return std::nullopt;
}
