#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Whole-line text files: lines end in CR LF, LF or CR when read, and are always written with CR LF.
class LineFile
{
public:
    enum class Status
    {
        Ok,
        NotFound,
        Unreadable
    };

    struct ReadResult
    {
        Status status = Status::NotFound;
        QList<QByteArray> lines;
        QString error;
        bool ok() const { return status == Status::Ok; }
    };

    static QList<QByteArray> splitLines(QByteArrayView content);
    static QByteArray joinLines(const QList<QByteArray>& lines);
    // How many lines the content reads as, and whether every line ends in CR LF, the last one included: the
    // form this program writes.
    struct Shape
    {
        qsizetype lines = 0;
        bool crLfOnly = true;
    };
    static Shape shape(QByteArrayView content);
    static qsizetype countLines(QByteArrayView content);
    // The position just after the count-th LF from 'from' (the end when there are fewer), and in 'skipped'
    // how many were passed.
    static qsizetype skipLineEnds(QByteArrayView content, qsizetype from, qsizetype count, qsizetype* skipped);

    // Far above any real set (thirty years of daily entries are about 1 MiB): a larger file is refused before it
    // is read, so a damaged or planted file cannot fill the memory or the work folder.
    static constexpr qint64 kMaxSize = 64 * 1024 * 1024;
    // Why the file at 'path' is not one to read: a link, a named pipe, a device, a folder, another user's file,
    // or one larger than kMaxSize; nothing when it is a plain file of this user, or when there is none. Looks
    // without opening, so nothing can block.
    static std::optional<QString> whyNotReadable(const QString& path);

    // Reads open without blocking and read only a regular file of this user that is not a link, up to
    // kMaxSize; anything else is Unreadable with the reason.
    static ReadResult read(const QString& path);
    // The whole file as it is on disk.
    static ReadResult readRaw(const QString& path, QByteArray* content);
    // True when every line of the content ends in CR LF, the last one included: the form this program writes.
    static bool isCrLfText(QByteArrayView content);

    // Replaces the file at 'path' whole: the content goes to a temporary file in the same folder and is
    // renamed over the target, so a kill leaves the old or the new file, never a part. Through a named
    // 'tempPath' (the working copies' AKTARMA) nothing is flushed to disk: working copies are rebuilt from
    // the data folder at every start; files of the data folder go through the at-rest writer. The new file is
    // owner-only from the start. On failure the target is untouched and the temporary file removed.
    static bool write(const QString& path, const QList<QByteArray>& lines, QString* error,
                      const QString& tempPath = QString());
    // The same with the file's whole content, already in line form.
    static bool writeContent(const QString& path, const QByteArray& content, QString* error, const QString& tempPath);

    // The two halves of a write through a named temporary file, for changes that must prepare several
    // files before any of them replaces its target.
    static bool writeTemporary(const QString& tempPath, const QList<QByteArray>& lines, QString* error);
    static bool writeTemporaryContent(const QString& tempPath, const QByteArray& content, QString* error);
    static bool replaceWith(const QString& tempPath, const QString& path, QString* error);

    static bool exists(const QString& path);

    // A data file's whole content, password line first and records of 'size' lines after it, changed without
    // taking it apart where it is in the program's CR LF form. A last record cut short counts as a record
    // whose missing lines are empty, as the readers take it.
    // The record's lines, padded to 'size'; empty when there is no such record.
    static QList<QByteArray> record(const QByteArray& content, qsizetype index, int size);
    // Whether a record's first line (its key) is 'key'.
    static bool hasRecordKey(const QByteArray& content, QByteArrayView key, int size);
    static QByteArray appendRecord(const QByteArray& content, const QList<QByteArray>& record, int size);
    static QByteArray removeRecord(const QByteArray& content, qsizetype index, int size);
};
