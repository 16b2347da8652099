/*
 * Reads, writes and scans the line files that hold the data: a line ends at CR, LF or CR LF, and
 * every line this code writes ends in CR LF. Content that is CR LF throughout is scanned eight
 * bytes at a time and edited in place by byte offsets; any other content is split into lines and
 * joined again as CR LF. In every file the first line is not part of a record, and record i starts
 * after 1 + i × size line ends. Reads neither block nor follow links, and a write goes to a
 * temporary file that is then renamed over the target.
 */
#include "LineFile.h"

#include "platform/SystemError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Loops because write() may take only part of the data, and retries when a signal interrupts it;
// on any other failure errno is left as write() set it, which the caller reports.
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

// memcpy reads eight bytes from any address, aligned or not, in the machine's own byte order.
quint64 loadWord(const char* at)
{
    quint64 word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// 0x80 in every byte of the word that equals c, 0 elsewhere; exact, with no carries between bytes.
quint64 bytesEqual(quint64 word, char c)
{
    // v has a zero byte exactly where the word holds c. (v & lows) + lows sets the top bit of
    // every byte whose low seven bits are not all zero, and cannot carry because 0x7f + 0x7f is
    // 0xfe; or-ing in v and lows then leaves only the zero bytes without their top bit, so the
    // negation marks just those. A zero byte gives ~(0x7f) = 0x80, and a 0x01 byte gives ~(0xff) =
    // 0.
    constexpr quint64 lows = 0x7f7f7f7f7f7f7f7fULL;
    const quint64 v = word ^ (0x0101010101010101ULL * quint8(c));
    return ~(((v & lows) + lows) | v | lows);
}

// How many bytes of a bytesEqual mask are set: a multiply, where a popcount would be a library call on
// processors without its instruction.
int countMarked(quint64 mask)
{
    // Shifting by 7 leaves a 1 in the low bit of each marked byte, and the multiply adds all eight
    // bytes into the top one; the count is at most 8, so it never overflows. Two marks give 2 in
    // the top byte.
    return int(((mask >> 7) * 0x0101010101010101ULL) >> 56);
}

} // namespace

// "a\r\n\rb" gives "a", "", "b". A line end at the very end adds no empty line, and empty content
// gives no lines at all.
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

// The last line gets a CR LF too, so joining and splitting again gives back the same lines; an
// empty list gives an empty array.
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

LineFile::Shape LineFile::shape(QByteArrayView content)
{
    // Eight bytes at a time: a data file is mostly short lines, too many line ends for memchr to pay.
    const char* const p = content.data();
    const qsizetype n = content.size();
    qsizetype lf = 0;
    qsizetype cr = 0;
    qsizetype crlf = 0;
    quint64 previousCr = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        const quint64 word = loadWord(p + i);
        const quint64 lfs = bytesEqual(word, '\n');
        const quint64 crs = bytesEqual(word, '\r');
        lf += countMarked(lfs);
        cr += countMarked(crs);
        // Pairs each LF with a CR in the byte just before it; previousCr >> 56 carries a CR at the
        // end of the previous word over to the first byte of this one.
        crlf += countMarked(lfs & ((crs << 8) | (previousCr >> 56)));
        previousCr = crs;
    }
    for (; i < n; ++i) {
        lf += p[i] == '\n';
        cr += p[i] == '\r';
        crlf += p[i] == '\n' && i > 0 && p[i - 1] == '\r';
    }
    Shape result;
    // A CR LF counts once. For "a\r\nb" that is 1 + 1 − 1 = 1 line end, and the unterminated "b"
    // below makes 2 lines.
    result.lines = lf + cr - crlf;
    // A last line without a line end is a line.
    if (n > 0 && p[n - 1] != '\n' && p[n - 1] != '\r')
        ++result.lines;
    // True only when every CR and every LF are halves of CR LF pairs and the content ends in LF;
    // empty content counts as CR LF text.
    result.crLfOnly = n == 0 || (lf == crlf && cr == crlf && p[n - 1] == '\n');
    return result;
}

// Counts only LF, so in CR LF text it moves by whole lines. It returns the offset just past the
// count-th LF after 'from' and sets 'skipped' to count; when there are fewer, it returns the end
// of the content with 'skipped' set to the number found. A count of 0 returns 'from'.
qsizetype LineFile::skipLineEnds(QByteArrayView content, qsizetype from, qsizetype count, qsizetype* skipped)
{
    const char* const p = content.data();
    const qsizetype n = content.size();
    qsizetype found = 0;
    qsizetype i = from;
    for (; i + 8 <= n && found < count; i += 8) {
        quint64 lfs = bytesEqual(loadWord(p + i), '\n');
        const int here = countMarked(lfs);
        if (found + here < count) {
            found += here;
            continue;
        }
        // The line end sought is in this word: drop the ones before it.
        for (qsizetype k = count - found; k > 1; --k)
            lfs &= lfs - 1;
        if (skipped)
            *skipped = count;
        return i + std::countr_zero(lfs) / 8 + 1;
    }
    for (; i < n && found < count; ++i)
        found += p[i] == '\n';
    if (skipped)
        *skipped = found;
    return i;
}

qsizetype LineFile::countLines(QByteArrayView content)
{
    return shape(content).lines;
}

namespace {

// The messages are shown to the user as the reason a file is refused.
QString kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("it is a symbolic link; KESENOT uses only files that lie in the folder itself");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    return QStringLiteral("it is not a plain file");
}

QString tooLarge()
{
    return QStringLiteral("it is larger than %1 MiB, far more than any set of data files holds")
        .arg(LineFile::kMaxSize / (1024 * 1024));
}

// Checked in this order: the file's kind first, then its owner, then its size; only the first
// reason found is given.
std::optional<QString> whyNotOf(const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return kindOf(st.st_mode);
    if (st.st_uid != ::getuid())
        return QStringLiteral("it belongs to another user");
    if (st.st_size > LineFile::kMaxSize)
        return tooLarge();
    return std::nullopt;
}

} // namespace

// lstat reports a link as a link rather than as its target. A path that cannot be examined at all,
// a missing one for instance, gives nothing here, so that readRaw reports that case.
std::optional<QString> LineFile::whyNotReadable(const QString& path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return whyNotOf(st);
}

LineFile::ReadResult LineFile::readRaw(const QString& path, QByteArray* content)
{
    ReadResult result;
    const auto fail = [&](Status status, const QString& why) {
        result.status = status;
        result.error = why;
        return result;
    };
    // Without blocking and without following a link: a named pipe put in a file's place must not hang the
    // program, and a link must not lead a read elsewhere.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    // ELOOP is what O_NOFOLLOW gives for a link, so it is reported with the same text as a link
    // that whyNotReadable found.
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT)
            return fail(Status::NotFound, SystemError::text(code));
        if (code == ELOOP)
            return fail(Status::Unreadable, kindOf(S_IFLNK));
        return fail(Status::Unreadable, SystemError::text(code));
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(Status::Unreadable, SystemError::text(code));
    }
    // The checks run on the open descriptor, so they apply to the very file that is then read,
    // even if the path was swapped after whyNotReadable.
    if (const auto why = whyNotOf(st)) {
        ::close(fd);
        return fail(Status::Unreadable, *why);
    }
    // Sized from fstat, but read until read() returns 0, because the file can grow or shrink while
    // it is read.
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size()) {
            // The file grew since fstat; it is read on up to the bound.
            if (bytes.size() > kMaxSize) {
                ::close(fd);
                return fail(Status::Unreadable, tooLarge());
            }
            bytes.resize(bytes.size() + 4096);
        }
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            ::close(fd);
            return fail(Status::Unreadable, SystemError::text(code));
        }
        if (n == 0)
            break;
        done += n;
    }
    ::close(fd);
    // Drops the unused tail, both when the file shrank and after the 4096-byte growth steps.
    bytes.truncate(done);
    *content = std::move(bytes);
    result.status = Status::Ok;
    return result;
}

bool LineFile::isCrLfText(QByteArrayView content)
{
    return shape(content).crLfOnly;
}

LineFile::ReadResult LineFile::read(const QString& path)
{
    QByteArray content;
    ReadResult result = readRaw(path, &content);
    if (result.ok())
        result.lines = splitLines(content);
    return result;
}

// Without a temporary path QSaveFile writes and commits the file, which takes the target's name
// only on commit; with one, the file is written there and then renamed over the target.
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
    // Removing any old file first and then creating with O_EXCL gives a fresh owner-only file, and
    // creation fails if something takes the name in between.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error)
            *error = SystemError::about(tempPath, errno);
        return false;
    }
    const auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        ::unlink(temp.constData());
        return false;
    };
    // No flush to disk: what goes through here are working copies, which every start rebuilds from the data
    // folder; the data folder's files go through the at-rest writer.
    if (!writeAll(fd, content)) {
        // The message is taken before close(), which may change errno.
        const QString message = SystemError::about(tempPath, errno);
        ::close(fd);
        return fail(message);
    }
    if (::close(fd) != 0)
        return fail(SystemError::about(tempPath, errno));
    return true;
}

bool LineFile::replaceWith(const QString& tempPath, const QString& path, QString* error)
{
    const QByteArray temp = QFile::encodeName(tempPath);
    // rename() swaps in the new file in one step, so the target is either the old file or the new
    // one; on failure the temporary file is removed and the target is left as it was.
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        if (error)
            *error = SystemError::about(path, errno);
        ::unlink(temp.constData());
        return false;
    }
    return true;
}

bool LineFile::exists(const QString& path)
{
    return QFileInfo::exists(path);
}

namespace {

// The byte range of record 'index' in CR LF content, or nothing when the file has no such record.
std::optional<std::pair<qsizetype, qsizetype>> recordSpan(const QByteArray& content, qsizetype index, int size)
{
    // For size 4 and index 2, the record starts after 1 + 8 = 9 line ends. Too few line ends, or a
    // start at the very end, means there is no such record. The end offset may fall short of
    // 'size' lines when the last record is cut.
    qsizetype skipped = 0;
    const qsizetype start = LineFile::skipLineEnds(content, 0, 1 + index * size, &skipped);
    if (skipped < 1 + index * size || start >= content.size())
        return std::nullopt;
    return std::make_pair(start, LineFile::skipLineEnds(content, start, size, nullptr));
}

// An empty list stays empty; a cut record is filled up with empty lines.
QList<QByteArray> padded(QList<QByteArray> lines, int size)
{
    while (lines.size() % size != 0)
        lines.append(QByteArray());
    return lines;
}

} // namespace

// Both paths return exactly 'size' lines, padding a cut last record, or an empty list when there
// is no record 'index'.
QList<QByteArray> LineFile::record(const QByteArray& content, qsizetype index, int size)
{
    if (!isCrLfText(content)) {
        const QList<QByteArray> lines = splitLines(content);
        const qsizetype first = 1 + index * size;
        return first < lines.size() ? padded(lines.mid(first, size), size) : QList<QByteArray>();
    }
    const auto span = recordSpan(content, index, size);
    if (!span)
        return {};
    return padded(splitLines(QByteArrayView(content).sliced(span->first, span->second - span->first)), size);
}

// The key is matched against the first line of each record only; end − at − 2 drops the line's CR
// LF.
bool LineFile::hasRecordKey(const QByteArray& content, QByteArrayView key, int size)
{
    if (!isCrLfText(content)) {
        const QList<QByteArray> lines = splitLines(content);
        for (qsizetype i = 1; i < lines.size(); i += size) {
            if (lines[i] == key)
                return true;
        }
        return false;
    }
    qsizetype at = skipLineEnds(content, 0, 1, nullptr);
    while (at < content.size()) {
        const qsizetype end = skipLineEnds(content, at, 1, nullptr);
        if (QByteArrayView(content).sliced(at, end - at - 2) == key)
            return true;
        at = skipLineEnds(content, end, size - 1, nullptr);
    }
    return false;
}

QByteArray LineFile::appendRecord(const QByteArray& content, const QList<QByteArray>& record, int size)
{
    if (!isCrLfText(content) || content.isEmpty()) {
        // Empty content gives an empty first line here, so the result starts with an empty line
        // followed by the record.
        QList<QByteArray> lines = splitLines(content);
        const QByteArray first = lines.value(0);
        lines = padded(lines.mid(1), size) + record;
        lines.prepend(first);
        return joinLines(lines);
    }
    // The first line is not a record, so it is subtracted before the remainder is taken.
    const qsizetype records = shape(content).lines - 1;
    QByteArray out = content;
    // Completes a cut last record with empty lines. For size 4 and 6 records, i runs 2 and 3 and
    // adds two lines, so the new record starts at the ninth record line.
    for (qsizetype i = records % size; i != 0 && i < size; ++i)
        out.append("\r\n"); // the cut record completed, so the new one starts on its own boundary
    return out + joinLines(record);
}

// A record that is not there leaves the content as it is; content that is not CR LF text comes
// back rewritten with CR LF line ends.
QByteArray LineFile::removeRecord(const QByteArray& content, qsizetype index, int size)
{
    if (!isCrLfText(content)) {
        QList<QByteArray> lines = splitLines(content);
        const qsizetype first = 1 + index * size;
        if (first < lines.size())
            lines.remove(first, qMin<qsizetype>(size, lines.size() - first));
        return joinLines(lines);
    }
    const auto span = recordSpan(content, index, size);
    if (!span)
        return content;
    return content.left(span->first) + content.mid(span->second);
}
