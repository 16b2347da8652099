#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// A table as spreadsheets open it (RFC 4180): UTF-8 without a byte order mark, a header row, CR LF after every
// row, and a field quoted when it holds the delimiter, a quote, CR or LF, with its quotes doubled. Calc and
// Gnumeric take UTF-8 without the mark, and a mark would become part of the first column's name for every tool
// that reads the file as plain text.
// A text that a spreadsheet would run as a formula ("=", "+", "-", "@", tab or CR first, and not a number) is written
// with an apostrophe before it, as spreadsheets expect a text to be kept as it is.
class CsvWriter
{
public:
    // "," between fields, or ";" where "," is the decimal separator, so amounts need no quotes.
    static QChar delimiterFor(QChar decimalSeparator);
    static QString field(const QString& text, QChar delimiter);
    static QByteArray table(const QStringList& header, const QList<QStringList>& rows, QChar delimiter);
    // Writes the table to 'path' whole and readable by the owner only (a temporary file renamed over it, so a
    // failure never leaves half a table under the name); false with the system's reason.
    static bool writeTable(const QString& path, const QStringList& header, const QList<QStringList>& rows,
                           QChar delimiter, QString* error);
};
