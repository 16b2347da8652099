#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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
};
