/*
 * Converts statement records to lines and back, and reads the lines' amounts through the regional
 * rules to give a total and a count of the amounts that are not numbers.
 */
#include "StatementFile.h"

QList<StatementLine> StatementFile::parse(const QStringList& records)
{
    QList<StatementLine> out;
    // Records come in pairs, rounded up: 5 records make 3 lines, and the last gets an empty amount
    // from value().
    out.reserve((records.size() + 1) / 2);
    for (qsizetype i = 0; i < records.size(); i += 2)
        out.append({records.value(i), records.value(i + 1)});
    return out;
}

QStringList StatementFile::lines(const QList<StatementLine>& statementLines)
{
    QStringList out;
    out.reserve(statementLines.size() * 2);
    for (const auto& l : statementLines)
        out << l.description << l.amount;
    return out;
}

double StatementFile::total(const QList<StatementLine>& statementLines, const RegionalRules& rules)
{
    double sum = 0;
    for (const auto& l : statementLines)
        sum += rules.readNumber(l.amount).value_or(0.0);
    return sum;
}

int StatementFile::unreadable(const QList<StatementLine>& statementLines, const RegionalRules& rules)
{
    int count = 0;
    for (const auto& l : statementLines) {
        // An empty amount is not counted as unreadable, though it adds nothing to the total
        // either.
        if (!l.amount.isEmpty() && !rules.readNumber(l.amount))
            ++count;
    }
    return count;
}

bool StatementFile::hasDescription(const QList<StatementLine>& statementLines, const QString& description)
{
    for (const auto& l : statementLines) {
        // The comparison is exact and case-sensitive, and the first match ends the search.
        if (l.description == description)
            return true;
    }
    return false;
}
