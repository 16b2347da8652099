/*
 * Turns a snapshot's records into text tables for CSV and into transactions for QIF. Both ledger
 * exports go through ledgerEntries, so the table and the QIF account see the same entries in the
 * same order. Table amounts pass through amountCell. Transactions read amounts as numbers instead,
 * and an amount that does not read is counted in the caller's leftOut rather than written.
 * Statements and installments are parsed by their own file classes, and installments are computed
 * for the snapshot's day.
 */
#include "ExportTables.h"

#include "cards/CardFile.h"
#include "installments/InstallmentFile.h"
#include "ledger/LedgerFile.h"
#include "statements/StatementFile.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// Every date cell uses this ISO form, whatever date format the regional rules use.
const QString kIsoDate = QStringLiteral("yyyy-MM-dd");

// One side of one day of the ledger.
struct LedgerEntry
{
    QDate date;
    // True for the money-in side of the day, false for the money-out side.
    bool incoming = true;
    QString description;
    // Kept as stored, in the set's regional format; amountCell or readNumber converts it later.
    QString amount;
};

// Every entry of the ledger's months (of one year, when asked), in date order. A month saved twice counts once,
// as the tab reads its first block.
QList<LedgerEntry> ledgerEntries(const ExportSource& source, std::optional<int> year)
{
    // Read once; every LedgerFile::read below parses this same list of lines.
    const QList<QByteArray> records = source.recordBytes(DataFile::DATA);
    // With an empty marker, only the list of recorded months is used; each month's slots are read
    // separately below.
    const LedgerFile::Month all = LedgerFile::read(records, QString(), source.rules);
    QSet<QString> seen;
    QList<LedgerEntry> entries;
    for (const QString& recorded : all.recordedMonths) {
        const auto month = LedgerFile::parseRecordedMonthEntry(recorded);
        // Entries that do not parse are skipped, and so are other years when a year is asked for;
        // month->first is the year, month->second the month.
        if (!month || (year && month->first != *year))
            continue;
        const QString marker = LedgerFile::marker(month->first, month->second);
        // 'seen' holds markers, so a repeated month is dropped before it is read a second time.
        if (seen.contains(marker))
            continue;
        seen.insert(marker);
        const LedgerFile::Month read = LedgerFile::read(records, marker, source.rules);
        // A month that is listed but has no slots adds no entries.
        if (!read.slots)
            continue;
        // Only the month's real days are read, for example 29 slots for February 2024, so later
        // slots never become rows.
        const int days = QDate(month->first, month->second, 1).daysInMonth();
        for (int d = 0; d < days; ++d) {
            const DaySlot& slot = (*read.slots)[size_t(d)];
            const QDate date(month->first, month->second, d + 1);
            // A side counts when either its description or its amount is filled; in is appended
            // before out, and that order survives the sort.
            if (!slot.inDescription.isEmpty() || !slot.inAmount.isEmpty())
                entries.append({date, true, slot.inDescription, slot.inAmount});
            if (!slot.outDescription.isEmpty() || !slot.outAmount.isEmpty())
                entries.append({date, false, slot.outDescription, slot.outAmount});
        }
    }
    // The stable sort compares dates only: it merges the months into date order, and keeps the
    // in-before-out order within each day.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LedgerEntry& a, const LedgerEntry& b) { return a.date < b.date; });
    return entries;
}

// A date the rules can read becomes YYYY-MM-DD; otherwise the stored text is kept, trimmed, so an
// unreadable date still shows.
QString isoDate(const QString& stored, const RegionalRules& rules)
{
    const auto date = rules.readDate(stored);
    return date ? date->toString(kIsoDate) : stored.trimmed();
}

// The value of the statements table's List column.
QString sideName(bool toPay)
{
    return toPay ? QStringLiteral("to pay") : QStringLiteral("paid");
}

} // namespace

QString ExportTables::amountCell(const QString& stored, const RegionalRules& rules)
{
    // An empty amount stays empty and is never read as a number.
    const auto value = stored.isEmpty() ? std::nullopt : rules.readNumber(stored);
    if (!value)
        return stored;
    // Works in cents to test whether the value has whole cents. For example, 12.345 gives 1234.5
    // cents, which is not whole, so the rules' own number text is used. Magnitudes of 1e15 cents
    // and above also take that path.
    const double cents = *value * 100.0;
    if (std::abs(cents - std::round(cents)) > 1e-6 || std::abs(cents) >= 1e15)
        return rules.numberText(*value);
    // For example, 12.5 is 1250 cents, which prints as "12.50" and then, with ',' as separator, as
    // "12,50".
    QString text = QString::number(std::round(cents) / 100.0, 'f', 2);
    // A negative zero would print with a sign, so it is written as plain zero.
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    // QString::number always writes '.', so it is swapped for the set's separator.
    return text.replace(QLatin1Char('.'), rules.decimalSeparator());
}

ExportTable ExportTables::ledger(const ExportSource& source, std::optional<int> year)
{
    ExportTable table;
    // Money in and money out in columns of their own, so a spreadsheet sums each as the tab does, and banks'
    // statements read back the same way.
    table.header = {QStringLiteral("Date"), QStringLiteral("Description"), QStringLiteral("Incoming"),
                    QStringLiteral("Outgoing")};
    // Each entry fills exactly one of the two amount columns and leaves the other empty.
    for (const LedgerEntry& e : ledgerEntries(source, year)) {
        const QString amount = amountCell(e.amount, source.rules);
        table.rows.append({e.date.toString(kIsoDate), e.description, e.incoming ? amount : QString(),
                           e.incoming ? QString() : amount});
    }
    return table;
}

// Distinct years of the recorded months, with unparsable entries ignored, sorted ascending; the
// export window offers these as its year choices.
QList<int> ExportTables::ledgerYears(const ExportSource& source)
{
    const LedgerFile::Month all = LedgerFile::read(source.recordBytes(DataFile::DATA), QString(), source.rules);
    QList<int> years;
    for (const QString& recorded : all.recordedMonths) {
        if (const auto month = LedgerFile::parseRecordedMonthEntry(recorded); month && !years.contains(month->first))
            years.append(month->first);
    }
    std::sort(years.begin(), years.end());
    return years;
}

ExportTable ExportTables::installments(const ExportSource& source)
{
    ExportTable table;
    table.header = {
        QStringLiteral("Shopping No"),       QStringLiteral("Description"),    QStringLiteral("Start Date"),
        QStringLiteral("Finish Date"),       QStringLiteral("Installments"),   QStringLiteral("Total Amount"),
        QStringLiteral("Paid Installments"), QStringLiteral("Paid Amount"),    QStringLiteral("Left Installments"),
        QStringLiteral("Left Amount"),       QStringLiteral("Monthly Amount"), QStringLiteral("Status")};
    const QList<InstallmentRecord> records = InstallmentFile::parse(source.records(DataFile::TAKSIT));
    const InstallmentTable computed = InstallmentFile::compute(records, source.today, source.rules);
    // Rows are numbered from 1 in the order compute returns them.
    for (qsizetype i = 0; i < computed.rows.size(); ++i) {
        const InstallmentRow& row = computed.rows[i];
        // An empty finish date stays empty rather than passing through isoDate. Only the total
        // goes through amountCell; the computed columns are written as compute produced them.
        table.rows.append({QString::number(i + 1), row.description, isoDate(row.startDate, source.rules),
                           row.finishDate.isEmpty() ? QString() : isoDate(row.finishDate, source.rules), row.count,
                           amountCell(row.total, source.rules), row.paidCount, row.paidAmount, row.leftCount,
                           row.leftAmount, row.monthly, row.status});
    }
    return table;
}

ExportTable ExportTables::statements(const ExportSource& source)
{
    ExportTable table;
    table.header = {QStringLiteral("List"), QStringLiteral("No"), QStringLiteral("Description"),
                    QStringLiteral("Amount")};
    // To-pay lines come first, then paid ones. Each list is numbered from 1, so numbers repeat
    // between the two lists.
    for (const bool toPay : {true, false}) {
        const QList<StatementLine> lines =
            StatementFile::parse(source.records(toPay ? DataFile::EKSTREODENECEK : DataFile::EKSTREODENEN));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            table.rows.append({sideName(toPay), QString::number(i + 1), lines[i].description,
                               amountCell(lines[i].amount, source.rules)});
        }
    }
    return table;
}

ExportTable ExportTables::cards(const ExportSource& source)
{
    ExportTable table;
    table.header = {QStringLiteral("Card Name"),       QStringLiteral("Bank Name"),
                    QStringLiteral("Card No"),         QStringLiteral("Card Owner"),
                    QStringLiteral("Account ID"),      QStringLiteral("Expiration Date"),
                    QStringLiteral("cvv2 Number"),     QStringLiteral("Card Type"),
                    QStringLiteral("Customer No"),     QStringLiteral("Phone Banking Password"),
                    QStringLiteral("Entry User Name"), QStringLiteral("Entry Password")};
    // Seven note columns follow the twelve named ones, making nineteen.
    for (int note = 1; note <= 7; ++note)
        table.header.append(QStringLiteral("Note %1").arg(note));
    // Each card's fields are copied in record order, without reformatting any number or date.
    for (const CardRecord& card : CardFile::parse(source.records(DataFile::KART)))
        table.rows.append(QStringList(card.begin(), card.end()));
    return table;
}

QList<QifTransaction> ExportTables::ledgerTransactions(const ExportSource& source, std::optional<int> year,
                                                       int* leftOut)
{
    QList<QifTransaction> transactions;
    for (const LedgerEntry& e : ledgerEntries(source, year)) {
        // An empty amount becomes 0.0; an unreadable one is counted. leftOut must not be null, and
        // it is added to rather than reset, so a caller can count across several calls.
        const auto value = e.amount.isEmpty() ? std::optional<double>(0.0) : source.rules.readNumber(e.amount);
        if (!value) {
            ++*leftOut;
            continue;
        }
        // Outgoing amounts are negated, so a stored 25 on the out side gives -25; the fourth field
        // is false here, where statements pass whether the line is paid.
        transactions.append({e.date, e.incoming ? *value : -*value, e.description, false});
    }
    return transactions;
}

QList<QifTransaction> ExportTables::statementTransactions(const ExportSource& source, int* leftOut)
{
    QList<QifTransaction> transactions;
    for (const bool toPay : {true, false}) {
        const QList<StatementLine> lines =
            StatementFile::parse(source.records(toPay ? DataFile::EKSTREODENECEK : DataFile::EKSTREODENEN));
        for (const StatementLine& line : lines) {
            const auto value =
                line.amount.isEmpty() ? std::optional<double>(0.0) : source.rules.readNumber(line.amount);
            if (!value) {
                ++*leftOut;
                continue;
            }
            // Every line is a charge: its amount is negated and it is dated source.today. !toPay
            // sets the fourth field for the lines of the paid list.
            transactions.append({source.today, -*value, line.description, !toPay});
        }
    }
    return transactions;
}
