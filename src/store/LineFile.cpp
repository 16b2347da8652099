#include "LineFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

QList<QByteArray> LineFile::splitLines(QByteArrayView content)
{
    QList<QByteArray> lines;
    lines.reserve(content.count('\n') + 1);
    qsizetype start = 0;
    const qsizetype n = content.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = content[i];
        if (c == '\r' || c == '\n') {
            lines.append(content.sliced(start, i - start).toByteArray());
            if (c == '\r' && i + 1 < n && content[i + 1] == '\n')
                ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(content.sliced(start).toByteArray());
    return lines;
}

QByteArray LineFile::joinLines(const QList<QByteArray>& lines)
{
    qsizetype size = 0;
    for (const auto& l : lines)
        size += l.size() + 2;
    QByteArray out(size, Qt::Uninitialized);
    char* at = out.data();
    for (const auto& l : lines) {
        std::memcpy(at, l.constData(), size_t(l.size()));
        at += l.size();
        *at++ = '\r';
        *at++ = '\n';
    }
    return out;
}

qsizetype LineFile::countLines(QByteArrayView content)
{
    const qsizetype n = content.size();
    qsizetype lines = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (content[i] == '\n' || (content[i] == '\r' && (i + 1 >= n || content[i + 1] != '\n')))
            ++lines;
    }
    // A last line without a line end is a line.
    if (n > 0 && content[n - 1] != '\n' && content[n - 1] != '\r')
        ++lines;
    return lines;
}

LineFile::ReadResult LineFile::readRaw(const QString& path, QByteArray* content)
{
    ReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = QFileInfo::exists(path) ? Status::Unreadable : Status::NotFound;
        result.error = file.errorString();
        return result;
    }
    *content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.status = Status::Unreadable;
        result.error = file.errorString();
        return result;
    }
    result.status = Status::Ok;
    return result;
}

bool LineFile::isCrLfText(QByteArrayView content)
{
    const qsizetype n = content.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (content[i] == '\r') {
            if (i + 1 >= n || content[i + 1] != '\n')
                return false;
            ++i;
        } else if (content[i] == '\n') {
            return false;
        }
    }
    return n == 0 || content.endsWith("\r\n");
}

LineFile::ReadResult LineFile::read(const QString& path)
{
    ReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path)) {
            result.status = Status::NotFound;
        } else {
            result.status = Status::Unreadable;
            result.error = file.errorString();
        }
        return result;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.status = Status::Unreadable;
        result.error = file.errorString();
        return result;
    }
    result.status = Status::Ok;
    result.lines = splitLines(content);
    return result;
}

bool LineFile::write(const QString& path, const QList<QByteArray>& lines, QString* error, const QString& tempPath)
{
    if (tempPath.isEmpty()) {
        const QByteArray content = joinLines(lines);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            if (error)
                *error = file.errorString();
            return false;
        }
        // Owner-only before the file takes the target's name.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (file.write(content) != content.size() || !file.commit()) {
            if (error)
                *error = file.errorString();
            file.cancelWriting();
            return false;
        }
        return true;
    }

    return writeTemporary(tempPath, lines, error) && replaceWith(tempPath, path, error);
}

bool LineFile::writeContent(const QString& path, const QByteArray& content, QString* error, const QString& tempPath)
{
    return writeTemporaryContent(tempPath, content, error) && replaceWith(tempPath, path, error);
}

bool LineFile::writeTemporary(const QString& tempPath, const QList<QByteArray>& lines, QString* error)
{
    return writeTemporaryContent(tempPath, joinLines(lines), error);
}

bool LineFile::writeTemporaryContent(const QString& tempPath, const QByteArray& content, QString* error)
{
    // An existing temporary file from an interrupted run is replaced.
    const QByteArray temp = QFile::encodeName(tempPath);
    ::unlink(temp.constData());
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error)
            *error = systemError();
        return false;
    }
    const auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        ::unlink(temp.constData());
        return false;
    };
    if (!writeAll(fd, content) || ::fsync(fd) != 0) {
        const QString message = systemError();
        ::close(fd);
        return fail(message);
    }
    if (::close(fd) != 0)
        return fail(systemError());
    return true;
}

bool LineFile::replaceWith(const QString& tempPath, const QString& path, QString* error)
{
    const QByteArray temp = QFile::encodeName(tempPath);
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        if (error)
            *error = systemError();
        ::unlink(temp.constData());
        return false;
    }
    return true;
}

bool LineFile::exists(const QString& path)
{
    return QFileInfo::exists(path);
}
