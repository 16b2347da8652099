#include "CsvWriter.h"

#include "exchange/ExportFile.h"

#include <QRegularExpression>

namespace {

// A text a spreadsheet would take for a formula: "=", "+", "-" or "@" first, or a tab or carriage return. A
// description that came from a bank's file must never run as one when the table is opened; numbers stay numbers.
bool looksLikeFormula(const QString& text)
{
    if (text.isEmpty() || !QStringLiteral("=+-@\t\r").contains(text.front()))
        return false;
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
    return !number.match(text).hasMatch();
}

} // namespace

QChar CsvWriter::delimiterFor(QChar decimalSeparator)
{
    return decimalSeparator == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
}

QString CsvWriter::field(const QString& plain, QChar delimiter)
{
    // The apostrophe keeps the text a text; spreadsheets do not show it, and the import takes it off again.
    const QString text = looksLikeFormula(plain) ? QLatin1Char('\'') + plain : plain;
    const bool quoted = text.contains(delimiter) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quoted)
        return text;
    QString inside = text;
    inside.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inside + QLatin1Char('"');
}

QByteArray CsvWriter::table(const QStringList& header, const QList<QStringList>& rows, QChar delimiter)
{
    QString text;
    const auto addRow = [&](const QStringList& row) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += delimiter;
            text += field(row[i], delimiter);
        }
        text += QLatin1String("\r\n");
    };
    addRow(header);
    for (const QStringList& row : rows)
        addRow(row);
    return text.toUtf8();
}

bool CsvWriter::writeTable(const QString& path, const QStringList& header, const QList<QStringList>& rows,
                           QChar delimiter, QString* error)
{
    return ExportFile::write(path, table(header, rows, delimiter), error);
}
