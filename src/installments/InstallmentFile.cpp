#include "InstallmentFile.h"

#include "common/AmountText.h"

#include <cmath>

namespace {

// A value carried through its number text, so it holds at most 15 significant digits.
double through(double value, const RegionalRules& rules)
{
    return rules.readNumber(rules.numberText(value)).value_or(value);
}

// Sums and differences of amounts to ten decimals: 1006 - 1005,999999999999 is 0, not a residue that the
// whole-number rule would raise to 2.
double tidy(double value)
{
    return std::round(value * 1e10) / 1e10;
}

QString cutText(double value, const RegionalRules& rules)
{
    return AmountText::twoPlaceCut(rules.numberText(value));
}

QString raiseAt(const QString& text, QChar separator)
{
    const qsizetype at = text.indexOf(separator);
    if (at < 1 || text[at - 1] == QLatin1Char('9'))
        return text;
    const QChar digit = text[at - 1];
    if (!digit.isDigit())
        return text;
    return text.left(at - 1) + QString::number(digit.digitValue() + 1);
}

} // namespace

QList<InstallmentRecord> InstallmentFile::parse(const QStringList& records)
{
    QList<InstallmentRecord> out;
    for (qsizetype i = 0; i < records.size(); i += kRecordLines) {
        out.append({records.value(i), records.value(i + 1), records.value(i + 2), records.value(i + 3)});
    }
    return out;
}

QStringList InstallmentFile::lines(const QList<InstallmentRecord>& records)
{
    QStringList out;
    out.reserve(records.size() * kRecordLines);
    for (const auto& r : records)
        out << r.description << r.startDate << r.total << r.count;
    return out;
}

QString InstallmentFile::wholeNumberForm(const QString& numberText)
{
    return raiseAt(raiseAt(numberText, QLatin1Char(',')), QLatin1Char('.'));
}

QDate InstallmentFile::finishDate(const QDate& start, int months)
{
    return start.addMonths(months);
}

QString InstallmentFile::startDateLine(const QDate& date, const RegionalRules& rules)
{
    return rules.dateText(date) + QLatin1Char(' ');
}

QString InstallmentFile::rowNumber(int number, bool finished)
{
    return finished ? QString::number(number) + QStringLiteral(" xxx") : QString::number(number);
}

InstallmentRow InstallmentFile::computeRow(const InstallmentRecord& record, int number, const QDate& reference,
                                           const RegionalRules& rules, std::optional<InstallmentShare>* share)
{
    share->reset();
    InstallmentRow row;
    row.number = rowNumber(number, false);
    row.description = record.description;
    row.startDate = record.startDate;
    row.total = record.total;
    row.count = record.count;

    const auto start = rules.readDate(record.startDate);
    const auto total = rules.readNumber(record.total);
    const auto count = rules.readNumber(record.count);
    const bool whole = count && std::abs(*count) < 1e9 && *count == std::floor(*count);
    if (!start || !total || !whole)
        return row;

    const double T = *total;
    const double N = *count;
    const int elapsed = RegionalRules::monthsBetween(*start, reference);
    double L = N - elapsed;
    double M = 0;
    double A = 0;
    double paid = 0;
    // No installments at all is finished at once, whatever the dates say.
    if (L <= 0 || N <= 0) {
        L = 0;
        paid = N;
        row.paidCount = record.count;
        row.status = QStringLiteral("DEAD");
        row.number = rowNumber(number, true);
    } else {
        M = through(T / N, rules);
        A = through(M * through(L, rules), rules);
        paid = elapsed;
        row.paidCount = rules.numberText(elapsed);
        row.status = QStringLiteral("ALIVE");
    }
    row.leftCount = rules.numberText(L);
    const double P = paid == 0 ? 0.0 : tidy(T - A);
    row.paidAmount = cutText(P, rules);
    row.leftAmount = cutText(A, rules);
    row.monthly = cutText(M, rules);
    const QDate finish = finishDate(*start, int(N));
    row.finishDate = finish.isValid() ? rules.dateText(finish) : QString();
    *share = InstallmentShare{T, A, M};
    return row;
}

void InstallmentFile::computeTotals(InstallmentTable& table, const InstallmentShares& shares,
                                    const RegionalRules& rules)
{
    double sumTotal = 0;
    double sumLeft = 0;
    double sumMonthly = 0;
    table.unreadable = 0;
    for (const std::optional<InstallmentShare>& share : shares) {
        if (!share) {
            ++table.unreadable;
            continue;
        }
        sumTotal = tidy(sumTotal + share->total);
        sumLeft = tidy(sumLeft + share->left);
        sumMonthly = tidy(sumMonthly + share->monthly);
    }
    table.sums = {sumTotal, sumLeft, sumMonthly, tidy(sumTotal - sumLeft)};
    table.totalAmount = wholeNumberForm(rules.numberText(table.sums.total));
    table.leftAmount = wholeNumberForm(rules.numberText(table.sums.left));
    table.monthlyAmount = wholeNumberForm(rules.numberText(table.sums.monthly));
    table.paidAmount = wholeNumberForm(rules.numberText(table.sums.paid));
}

InstallmentTable InstallmentFile::compute(const QList<InstallmentRecord>& records, const QDate& reference,
                                          const RegionalRules& rules, InstallmentShares* shares)
{
    InstallmentTable table;
    table.rows.reserve(records.size());
    InstallmentShares own;
    InstallmentShares& out = shares ? *shares : own;
    out.clear();
    out.reserve(records.size());
    for (const InstallmentRecord& record : records) {
        std::optional<InstallmentShare> share;
        table.rows.append(computeRow(record, int(table.rows.size()) + 1, reference, rules, &share));
        out.append(share);
    }
    computeTotals(table, out, rules);
    return table;
}
