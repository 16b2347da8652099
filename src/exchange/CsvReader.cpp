/*
 * Turns bank statement text into dated, described amounts in cents. split parses delimited text
 * with quoted fields into records, keeping the line each starts on for messages; guess samples the
 * text to pick the delimiter, a header, and the date, description and amount columns by what their
 * fields read as; read applies a Layout to every record and refuses the whole text at the first
 * row it cannot take. columnNames labels the columns for the user to choose from.
 */
#include "CsvReader.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Only the first 200 records are classified when guessing columns.
constexpr int kSampleRecords = 200;

// Header words of the columns, in the languages bank files come in most.
bool headerSays(const QString& field, const QStringList& words)
{
    // A substring match on the lowered header, so "Amount in" counts for "in"; an empty header
    // matches nothing.
    const QString f = field.trimmed().toLower();
    return std::any_of(words.begin(), words.end(), [&](const QString& w) { return f.contains(w); });
}

const QStringList& inWords()
{
    static const QStringList words{"in", "credit", "deposit", "alacak", "gelen", "giren", "haben", "crédit"};
    return words;
}

const QStringList& outWords()
{
    static const QStringList words{"out", "debit", "withdrawal", "borç", "giden", "çıkan", "soll", "débit"};
    return words;
}

const QStringList& balanceWords()
{
    static const QStringList words{"balance", "bakiye", "saldo", "solde"};
    return words;
}

bool isDate(const QString& field)
{
    // A field counts as a date if either day-first or month-first order reads it.
    return ImportText::readDate(field, DateOrder::DayMonthYear) || ImportText::readDate(field, DateOrder::MonthDayYear);
}

bool isAmount(const QString& field)
{
    return ImportText::readAmount(field, QLatin1Char('.')) || ImportText::readAmount(field, QLatin1Char(','));
}

} // namespace

CsvReader::Table CsvReader::split(const QString& text, QChar delimiter)
{
    Table table;
    QStringList fields;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    int line = 1;
    int recordLine = 1;
    int quoteLine = 0;
    // A line holding one blank field is dropped, though the line count still moves past it, so
    // later records keep their true line numbers.
    const auto endRecord = [&] {
        fields.append(field);
        const bool blank = fields.size() == 1 && fields[0].trimmed().isEmpty();
        if (!blank) {
            table.records.append(fields);
            table.lines.append(recordLine);
        }
        fields.clear();
        field.clear();
        fieldStarted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // Inside quotes a doubled quote is one literal quote; a single one ends the
                // quoting but the field goes on, so "ab"c gives abc.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A line break inside quotes stays in the field but is still counted, so the next
                // record's line number is right.
                if (c == u'\n')
                    ++line;
                field.append(c);
            }
            continue;
        }
        // Only a quote at the very start of a field opens quoting; one further in is kept as text.
        if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
        } else if (c == delimiter) {
            fields.append(field);
            field.clear();
            fieldStarted = false;
        } else if (c == u'\n') {
            endRecord();
            ++line;
            recordLine = line;
        } else if (c != u'\r') {
            field.append(c);
            fieldStarted = true;
        }
    }
    // An unclosed quote swallows the rest of the text; the error names the line where that quote
    // opened.
    if (quoted) {
        table.error = QStringLiteral("a quoted field that is never closed.");
        table.errorLine = quoteLine;
        return table;
    }
    // A last record without a closing line break is still taken; text ending in a line break
    // leaves nothing pending here.
    if (!field.isEmpty() || !fields.isEmpty())
        endRecord();
    return table;
}

CsvReader::Layout CsvReader::guess(const QString& text, const Layout& fallback, std::optional<QChar> delimiter)
{
    Layout layout = fallback;
    layout.header = false;
    // Only the delimiter, date order and decimal carry over from the fallback; every column is
    // found again.
    layout.dateColumn = layout.descriptionColumn = layout.amountColumn = layout.inColumn = layout.outColumn = -1;

    // The delimiter that splits the most records into the same number of fields, two or more.
    const QString sample = text.left(64 * 1024);
    int bestScore = 0;
    for (const QChar candidate : {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t'), QLatin1Char('|')}) {
        // A delimiter given by the caller is taken as it is, before any candidate is scored.
        if (delimiter) {
            layout.delimiter = *delimiter;
            break;
        }
        Table table = split(sample, candidate);
        if (!table.error.isEmpty() || table.records.isEmpty())
            continue;
        QMap<qsizetype, int> counts;
        for (const QStringList& record : table.records)
            ++counts[record.size()];
        int score = 0;
        qsizetype width = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            // The field count of 2 or more that the most records share; its record count is the
            // score.
            if (it.key() >= 2 && it.value() > score) {
                score = it.value();
                width = it.key();
            }
        }
        // Ties go to the wider split.
        score = score * 100 + int(std::min<qsizetype>(width, 99));
        // Example: ";" giving 5 fields in 40 records scores 4005 and "," giving 3 fields in 40
        // scores 4003, so ";" wins. If nothing splits into two or more fields every score stays 0
        // and the fallback's delimiter stays; equal scores keep the earlier candidate.
        if (score > bestScore) {
            bestScore = score;
            layout.delimiter = candidate;
        }
    }

    const Table table = split(sample, layout.delimiter);
    // Nothing to sample: no header, and every column left at -1.
    if (table.records.isEmpty())
        return layout;
    qsizetype width = 0;
    for (const QStringList& r : table.records)
        width = std::max(width, r.size());
    const QStringList first = table.records.first();
    // A first record with no date and no amount where the others have them is a header.
    const int rows = int(std::min<qsizetype>(table.records.size(), kSampleRecords));
    std::vector<int> dates(width), amounts(width), empty(width);
    std::vector<double> length(width);
    const auto count = [&](const QStringList& record) {
        // A field is tested as a date before an amount, so one reading as both counts only as a
        // date; every field adds its trimmed length.
        for (qsizetype c = 0; c < record.size(); ++c) {
            const QString f = record[c].trimmed();
            if (f.isEmpty())
                ++empty[c];
            else if (isDate(f))
                ++dates[c];
            else if (isAmount(f))
                ++amounts[c];
            length[c] += f.size();
        }
    };
    // The first record is counted only once it is known not to be a header.
    for (int r = 1; r < rows; ++r)
        count(table.records[r]);
    const bool firstHasNumbers = std::any_of(
        first.begin(), first.end(), [](const QString& f) { return isDate(f.trimmed()) || isAmount(f.trimmed()); });
    // A lone record is never a header. Only the first record is tested: one field in it reading as
    // a date or amount makes it data.
    layout.header = rows > 1 && !firstHasNumbers;
    if (!layout.header)
        count(first);
    const int dataRows = layout.header ? rows - 1 : rows;
    const auto name = [&](qsizetype c) {
        return layout.header && c < first.size() ? first[c] : QString();
    };

    for (qsizetype c = 0; c < width; ++c) {
        // At least half the data rows must read as dates; of such columns the one with most dates
        // wins, the earlier on ties. Example: with 10 data rows a column of 5 dates qualifies, one
        // of 4 does not.
        if (dates[c] * 2 >= dataRows && dates[c] > 0 && (layout.dateColumn < 0 || dates[c] > dates[layout.dateColumn]))
            layout.dateColumn = int(c);
    }
    // Columns of amounts: every row holds a number or nothing. A balance column is never the amount.
    QList<int> numeric;
    for (qsizetype c = 0; c < width; ++c) {
        // A single text cell in the sample keeps a column out.
        if (c != layout.dateColumn && amounts[c] > 0 && amounts[c] + empty[c] == dataRows &&
            !headerSays(name(c), balanceWords()))
            numeric.append(int(c));
    }
    const auto filled = [&](int c) {
        // No blank cell among the sampled data rows.
        return empty[c] == 0;
    };
    for (int c : numeric) {
        // By header, the first half-filled column naming money in and the first naming money out;
        // a header matching both lists counts as in.
        if (headerSays(name(c), inWords()) && !filled(c) && layout.inColumn < 0)
            layout.inColumn = c;
        else if (headerSays(name(c), outWords()) && !filled(c) && layout.outColumn < 0)
            layout.outColumn = c;
    }
    // A pair is kept only when both were found by header; otherwise columns are chosen by how
    // filled they are.
    if (layout.inColumn < 0 || layout.outColumn < 0) {
        layout.inColumn = layout.outColumn = -1;
        const auto full = std::find_if(numeric.begin(), numeric.end(), filled);
        // A column with a number in every row is taken as the single signed amount, ahead of any
        // half-filled pair.
        if (full != numeric.end()) {
            layout.amountColumn = *full;
        } else if (numeric.size() >= 2) {
            // Two half-filled columns: banks write the money going out first (debit, credit).
            layout.outColumn = numeric[0];
            layout.inColumn = numeric[1];
        } else if (!numeric.isEmpty()) {
            layout.amountColumn = numeric[0];
        }
    }
    // The description: the column of the longest texts that are neither dates nor amounts.
    double longest = -1;
    for (qsizetype c = 0; c < width; ++c) {
        // More than half the rows being dates or amounts rules a column out; dataRows / 2 rounds
        // down.
        if (c == layout.dateColumn || numeric.contains(int(c)) || dates[c] + amounts[c] > dataRows / 2)
            continue;
        // Strictly longer wins, so ties keep the earlier column; the column stays -1 when every
        // one is ruled out.
        if (length[c] > longest) {
            longest = length[c];
            layout.descriptionColumn = int(c);
        }
    }

    QStringList dateTexts;
    QStringList amountTexts;
    // Raw fields of the chosen columns from the sampled data rows feed the date order and decimal
    // guesses.
    for (int r = layout.header ? 1 : 0; r < rows; ++r) {
        const QStringList& record = table.records[r];
        if (layout.dateColumn >= 0 && layout.dateColumn < record.size())
            dateTexts.append(record[layout.dateColumn]);
        for (int c : {layout.amountColumn, layout.inColumn, layout.outColumn}) {
            if (c >= 0 && c < record.size())
                amountTexts.append(record[c]);
        }
    }
    layout.dateOrder = ImportText::guessDateOrder(dateTexts, fallback.dateOrder);
    // With "," between fields, an unquoted amount cannot hold a decimal comma.
    layout.decimal =
        ImportText::guessDecimal(amountTexts, layout.delimiter == u',' ? QLatin1Char('.') : fallback.decimal);
    return layout;
}

ImportRead CsvReader::read(const QString& text, const Layout& layout)
{
    const Table table = split(text, layout.delimiter);
    // A split error refuses the whole read at the line the split reported.
    if (!table.error.isEmpty())
        return ImportRead::refused(table.errorLine, table.error);
    if (layout.dateColumn < 0)
        return ImportRead::refused(0, QStringLiteral("Choose the column that holds the dates."));
    if (layout.amountColumn < 0 && (layout.inColumn < 0 || layout.outColumn < 0))
        return ImportRead::refused(0,
                                   QStringLiteral("Choose the column of the amounts, or the two columns of the money "
                                                  "coming in and going out."));
    ImportRead read;
    // The first row failing any check refuses the whole text, so no partial list of rows is
    // returned.
    for (qsizetype r = layout.header ? 1 : 0; r < table.records.size(); ++r) {
        const QStringList& record = table.records[r];
        const int line = table.lines[r];
        const auto field = [&](int c) {
            return c >= 0 && c < record.size() ? record[c].trimmed() : QString();
        };
        ImportRow row;
        row.line = line;
        const QString dateText = field(layout.dateColumn);
        if (dateText.isEmpty())
            return ImportRead::refused(line, QStringLiteral("a row without a date."));
        const auto date = ImportText::readDate(dateText, layout.dateOrder);
        if (!date)
            return ImportRead::refused(line, QStringLiteral("the date \"%1\" does not exist (read as %2).")
                                                 .arg(dateText, ImportText::dateOrderName(layout.dateOrder)));
        row.date = *date;
        const auto amountOf = [&](int c, std::optional<qint64>* cents) -> std::optional<ImportRead> {
            const QString t = field(c);
            // An empty field is no error here: 'cents' is left empty and the caller decides
            // whether a row may lack it.
            if (t.isEmpty())
                return std::nullopt;
            *cents = ImportText::readAmount(t, layout.decimal);
            if (!*cents)
                return ImportRead::refused(line, QStringLiteral("the amount \"%1\" is not a number with \"%2\" before "
                                                                "its decimals.")
                                                     .arg(t, layout.decimal));
            return std::nullopt;
        };
        if (layout.amountColumn >= 0) {
            std::optional<qint64> cents;
            if (auto bad = amountOf(layout.amountColumn, &cents))
                return *bad;
            if (!cents)
                return ImportRead::refused(line, QStringLiteral("a row without an amount."));
            row.cents = *cents;
        } else {
            std::optional<qint64> in;
            std::optional<qint64> out;
            if (auto bad = amountOf(layout.inColumn, &in))
                return *bad;
            if (auto bad = amountOf(layout.outColumn, &out))
                return *bad;
            // Either side may be blank, not both. Example: in blank with out read as -1250 or 1250
            // gives -1250; in read as 10000 with out blank gives 10000.
            if (!in && !out)
                return ImportRead::refused(line, QStringLiteral("a row without an amount."));
            // Money out is written with or without its minus.
            row.cents = in.value_or(0) - (out ? std::abs(*out) : 0);
        }
        // Blank when no description column was chosen. Example of the strip below: "'=SUM" becomes
        // "=SUM", while "'abc" and a lone apostrophe are kept.
        row.description = field(layout.descriptionColumn);
        // An apostrophe a spreadsheet export puts before a text that would read as a formula is not part of it.
        if (row.description.size() > 1 && row.description.front() == QLatin1Char('\'') &&
            QStringLiteral("=+-@").contains(row.description.at(1)))
            row.description.remove(0, 1);
        read.rows.append(row);
    }
    return read;
}

QStringList CsvReader::columnNames(const QString& text, const Layout& layout)
{
    // The column count comes from the same 64K-character sample guess uses, its widest record
    // included.
    const Table table = split(text.left(64 * 1024), layout.delimiter);
    qsizetype width = 0;
    for (const QStringList& r : table.records)
        width = std::max(width, r.size());
    QStringList names;
    for (qsizetype c = 0; c < width; ++c) {
        const QString title = layout.header && !table.records.isEmpty() && c < table.records.first().size()
                                  ? table.records.first()[c].trimmed()
                                  : QString();
        // Numbered from 1: a header "Date;;Amount" gives "1: Date", "column 2" and "3: Amount".
        names.append(title.isEmpty() ? QStringLiteral("column %1").arg(c + 1)
                                     : QStringLiteral("%1: %2").arg(c + 1).arg(title));
    }
    return names;
}
