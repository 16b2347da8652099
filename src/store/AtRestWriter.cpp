/*
 * Writes data-folder files with POSIX calls. replace writes the content to a hidden temporary file
 * beside the target through writeSynced, renames it over the target and then fsyncs the folder.
 * Before each step, injected asks a process-wide fault hook, set by tests, whether the step should
 * fail with a given errno. Every failure comes back as false, with text from SystemError::about
 * naming the path involved.
 */
#include "AtRestWriter.h"

#include "platform/SystemError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

AtRestWriter::FaultHook& faultHook()
{
    // A function-local static, so the hook exists on first use and is shared by every write in the
    // process.
    static AtRestWriter::FaultHook hook;
    return hook;
}

// Runs the fault hook for a step; true when the step is to fail, with errno set.
bool injected(AtRestWriter::Step step, const QString& path)
{
    const auto& hook = faultHook();
    if (!hook)
        return false;
    // A nonzero answer becomes errno, so the caller reads the error exactly as it would after a
    // real system call.
    const int code = hook(step, path);
    if (code == 0)
        return false;
    errno = code;
    return true;
}

QString describe(const QString& path, int code)
{
    return SystemError::about(path, code);
}

bool fail(QString* error, const QString& path, int code)
{
    if (error)
        *error = describe(path, code);
    return false;
}

// write may take fewer bytes than asked, so it loops until all are written, and an EINTR is
// retried. An injected Write stops at half the size, 5 of 10 bytes for example, then fails with
// the injected error.
bool writeAll(int fd, const QByteArray& data, const QString& path)
{
    qsizetype done = 0;
    qsizetype end = data.size();
    int injectedError = 0;
    if (injected(AtRestWriter::Step::Write, path)) {
        injectedError = errno;
        end = data.size() / 2;
    }
    while (done < end) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(end - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    if (injectedError) {
        errno = injectedError;
        return false;
    }
    return true;
}

} // namespace

void AtRestWriter::setFaultHook(FaultHook hook)
{
    faultHook() = std::move(hook);
}

QString AtRestWriter::temporaryPath(const QString& path)
{
    const QFileInfo info(path);
    // "folder/name" goes through "folder/.name.tmp", in the same folder so the rename stays on one
    // file system.
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tmp");
}

bool AtRestWriter::writeSynced(const QString& path, const QByteArray& content, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    // What an interrupted run left under this name is replaced.
    ::unlink(name.constData());
    if (injected(Step::Create, path))
        return fail(error, path, errno);
    // O_EXCL after the unlink makes sure the file opened is the one just created; mode 0600 keeps
    // it to its owner.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(error, path, errno);

    // code keeps the first error. close still runs after an earlier failure, and its own error
    // counts only when nothing failed before.
    int code = 0;
    struct stat st
    {
    };
    if (!writeAll(fd, content, path)) {
        code = errno;
    } else if (injected(Step::Sync, path) || ::fdatasync(fd) != 0) {
        code = errno;
    } else if (::fstat(fd, &st) != 0) {
        code = errno;
    } else if (st.st_size != content.size()) {
        code = EIO;
    }
    if (injected(Step::Close, path)) {
        ::close(fd);
        code = code ? code : errno;
    } else if (::close(fd) != 0 && code == 0) {
        code = errno;
    }
    // On any error the half-written temporary file is removed before returning.
    if (code != 0) {
        ::unlink(name.constData());
        return fail(error, path, code);
    }
    return true;
}

bool AtRestWriter::rename(const QString& from, const QString& to, QString* error)
{
    if (injected(Step::Rename, to) ||
        ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return fail(error, to, errno);
    return true;
}

bool AtRestWriter::remove(const QString& path, QString* error)
{
    // A file that is already gone counts as removed.
    if (injected(Step::Remove, path) || (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT))
        return fail(error, path, errno);
    return true;
}

bool AtRestWriter::syncFolder(const QString& folder, QString* error)
{
    if (injected(Step::SyncFolder, folder))
        return fail(error, folder, errno);
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fail(error, folder, errno);
    const bool ok = ::fsync(fd) == 0;
    // errno is kept before close, which could change it.
    const int code = errno;
    ::close(fd);
    return ok ? true : fail(error, folder, code);
}

bool AtRestWriter::replace(const QString& path, const QByteArray& content, QString* error)
{
    const QString temp = temporaryPath(path);
    if (!writeSynced(temp, content, error))
        return false;
    // A failed rename leaves the target as it was and removes the temporary file.
    if (!rename(temp, path, error)) {
        ::unlink(QFile::encodeName(temp).constData());
        return false;
    }
    // The folder sync runs after the rename; if it fails, replace answers false although the
    // target already holds the new content.
    return syncFolder(QFileInfo(path).path(), error);
}
