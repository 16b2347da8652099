#include "CsvWriter.h"

#include "exchange/ExportFile.h"

QChar CsvWriter::delimiterFor(QChar decimalSeparator)
{
    return decimalSeparator == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
}

QString CsvWriter::field(const QString& text, QChar delimiter)
{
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
