#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A strict RFC 4180 reader, to read exported tables back as a spreadsheet would: every record ends in CR LF, a
// quoted field doubles its quotes and may hold the delimiter and line breaks, and a quote anywhere else, a lone
// CR or LF outside quotes, or a missing last CR LF is an error (nothing returned).
inline std::optional<QList<QStringList>> readCsv(const QString& text, QChar delimiter)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (text[i] == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= n)
                    return std::nullopt;
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            while (i < n && text[i] != delimiter && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) {
                if (text[i] == QLatin1Char('"'))
                    return std::nullopt;
                field += text[i++];
            }
        }
        if (i < n && text[i] == delimiter) {
            record.append(field);
            field.clear();
            ++i;
            continue;
        }
        if (i + 1 < n && text[i] == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n')) {
            record.append(field);
            field.clear();
            records.append(record);
            record.clear();
            i += 2;
            continue;
        }
        return std::nullopt;
    }
    if (!record.isEmpty() || !field.isEmpty())
        return std::nullopt;
    return records;
}
