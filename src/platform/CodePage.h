#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The single-byte code page of the data files (Windows-1254). The mapping is total: the bytes the code
// page leaves unassigned map to the C1 control of the same value, so every byte reads to one character
// and writes back to the same byte.
class CodePage
{
public:
    static QString decode(QByteArrayView bytes);
    // Characters the code page cannot hold become '?'; callers filter input with canEncode() first.
    static QByteArray encode(QStringView text);
    static bool canEncode(QChar c);
    static QStringList decodeLines(const QList<QByteArray>& lines);
    static QList<QByteArray> encodeLines(const QStringList& lines);
    static char16_t toUnicode(unsigned char byte);
    // Removes line breaks and characters the code page cannot hold, so a stored value stays one line.
    static QString filterLineText(const QString& text);
    // The text as one line of a data file gives it back once written: what encode() makes of it, read again.
    // Nothing when it holds a line break, which would make more than one line of it.
    static std::optional<QString> storedLine(const QString& text);
};
