/*
 * Turns the four-line purchase records into table rows and totals as of a reference date. parse()
 * and lines() convert between the flat line list and records. computeRow() reads a record with
 * readPurchase(), then works out the months elapsed, the monthly amount and what is left through
 * leftOf(). compute() collects rows and shares, and computeTotals() sums the shares into totals
 * shown in their whole-number form. sumsByMonth() repeats the same arithmetic for many dates
 * without texts, and through() and tidy() keep both paths to identical doubles.
 */
#include "InstallmentFile.h"

#include "common/AmountText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// A value carried through its number text, so it holds at most 15 significant digits: what
// rules.readNumber(rules.numberText(value)).value_or(value) gives, without building and parsing a QString, which
// a chart of the months ahead does tens of thousands of times. The separator goes out and comes back the same.
double through(double value, const RegionalRules&)
{
    // NaN is treated as zero too, so it never reaches to_chars.
    if (value == 0.0 || std::isnan(value))
        return 0.0; // the text "0"
    char buffer[64];
    // Fifteen significant digits in general form. For example, 1/3 is written as
    // 0.333333333333333, and that is the value read back.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    // An exponent or an infinity is no number to the reader, and the value stays as it was.
    if (std::find_if(buffer, written.ptr, [](char c) { return c == 'e' || c == 'i'; }) != written.ptr)
        return value;
    double out = value;
    // If parsing fails, out keeps the original value.
    std::from_chars(buffer, written.ptr, out);
    return out;
}

// Sums and differences of amounts to ten decimals: 1006 - 1005,999999999999 is 0, not a residue that the
// whole-number rule would raise to 2.
double tidy(double value)
{
    // For example, 1006 - 1005.999999999999 is about 1e-12. Times 1e10 that is 0.01, which rounds
    // to 0.
    return std::round(value * 1e10) / 1e10;
}

QString cutText(double value, const RegionalRules& rules)
{
    return AmountText::twoPlaceCut(rules.numberText(value));
}

// A purchase's stored lines as numbers, when all three read.
struct ReadPurchase
{
    QDate start;
    double total = 0;
    double count = 0;
};

std::optional<ReadPurchase> readPurchase(const InstallmentRecord& record, const RegionalRules& rules)
{
    const auto start = rules.readDate(record.startDate);
    const auto total = rules.readNumber(record.total);
    const auto count = rules.readNumber(record.count);
    // The count must be a whole number below 1e9 in size, so the later int(N) fits an int. "12,5"
    // reads as 12.5, is not whole, and makes the whole record unreadable. Negative and zero counts
    // pass here and are finished in leftOf().
    const bool whole = count && std::abs(*count) < 1e9 && *count == std::floor(*count);
    if (!start || !total || !whole)
        return std::nullopt;
    return ReadPurchase{*start, *total, *count};
}

// What is left of a purchase 'elapsed' months after its start: the installments left and their amount. A purchase
// with no installments at all is finished at once, whatever the dates say.
struct LeftOf
{
    bool finished = false;
    double count = 0;
    double amount = 0;
};

LeftOf leftOf(const ReadPurchase& p, double monthly, int elapsed, const RegionalRules& rules)
{
    // Example: a count of 12 with 5 months elapsed leaves 7 installments, worth monthly times 7.
    // With 12 or more months elapsed, left is at most 0 and the purchase is finished.
    const double left = p.count - elapsed;
    if (left <= 0 || p.count <= 0)
        return {true, 0, 0};
    // Both the count left and the product go through through(), the same steps sumsByMonth()
    // takes, so the two give the same doubles.
    return {false, left, through(monthly * through(left, rules), rules)};
}

QString raiseAt(const QString& text, QChar separator)
{
    // No separator (-1) or a separator in first place returns the text as it is. A 9 before the
    // separator also keeps the text, since raising it would need a carry.
    const qsizetype at = text.indexOf(separator);
    if (at < 1 || text[at - 1] == QLatin1Char('9'))
        return text;
    const QChar digit = text[at - 1];
    if (!digit.isDigit())
        return text;
    // The separator and every digit after it are dropped, whatever those digits are. For example,
    // "1234,56" becomes "1235".
    return text.left(at - 1) + QString::number(digit.digitValue() + 1);
}

} // namespace

QList<InstallmentRecord> InstallmentFile::parse(const QStringList& records)
{
    QList<InstallmentRecord> out;
    // A line count that is not a multiple of kRecordLines still gives a last record, because
    // value() yields empty strings past the end.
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
    // The share is cleared first, so a record that cannot be read leaves it empty, and
    // computeTotals() counts that as unreadable.
    share->reset();
    InstallmentRow row;
    // The row starts with its stored lines and no " xxx"; a record that cannot be read returns
    // with only these filled in.
    row.number = rowNumber(number, false);
    row.description = record.description;
    row.startDate = record.startDate;
    row.total = record.total;
    row.count = record.count;

    const std::optional<ReadPurchase> read = readPurchase(record, rules);
    if (!read)
        return row;

    const double T = read->total;
    const double N = read->count;
    const int elapsed = RegionalRules::monthsBetween(read->start, reference);
    // The N > 0 test avoids dividing by zero. A count of zero or less is finished anyway, so its
    // monthly amount is not used.
    const double monthly = N > 0 ? through(T / N, rules) : 0.0;
    const LeftOf left = leftOf(*read, monthly, elapsed, rules);
    const double L = left.count;
    // A finished purchase adds 0 to the monthly total.
    const double M = left.finished ? 0.0 : monthly;
    const double A = left.amount;
    double paid = 0;
    // Once finished, the paid count shows the stored count text, the row is marked DEAD, and its
    // number gets " xxx".
    if (left.finished) {
        paid = N;
        row.paidCount = record.count;
        row.status = QStringLiteral("DEAD");
        row.number = rowNumber(number, true);
    } else {
        paid = elapsed;
        row.paidCount = rules.numberText(elapsed);
        row.status = QStringLiteral("ALIVE");
    }
    row.leftCount = rules.numberText(L);
    // When nothing is paid yet, the paid amount is exactly 0, whatever residue total minus left
    // leaves. A finished purchase with a positive count has A = 0, so its paid amount is the whole
    // total.
    const double P = paid == 0 ? 0.0 : tidy(T - A);
    row.paidAmount = cutText(P, rules);
    row.leftAmount = cutText(A, rules);
    row.monthly = cutText(M, rules);
    // int(N) is safe because readPurchase() keeps the count below 1e9. An invalid finish date
    // shows as an empty cell.
    const QDate finish = finishDate(read->start, int(N));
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
    // The count is reset before the loop, so a recomputation never adds to an old count.
    table.unreadable = 0;
    for (const std::optional<InstallmentShare>& share : shares) {
        if (!share) {
            ++table.unreadable;
            continue;
        }
        // tidy() is applied after each addition, in row order. sumsByMonth() adds in the same
        // order, so equal inputs give equal sums.
        sumTotal = tidy(sumTotal + share->total);
        sumLeft = tidy(sumLeft + share->left);
        sumMonthly = tidy(sumMonthly + share->monthly);
    }
    // Paid is total minus left, not a sum of the rows' paid amounts.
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
    // With no list from the caller, a local one gathers the shares for the totals.
    InstallmentShares& out = shares ? *shares : own;
    out.clear();
    out.reserve(records.size());
    for (const InstallmentRecord& record : records) {
        std::optional<InstallmentShare> share;
        // Row numbers follow position, so the first record is row 1.
        table.rows.append(computeRow(record, int(table.rows.size()) + 1, reference, rules, &share));
        out.append(share);
    }
    computeTotals(table, out, rules);
    return table;
}

std::vector<InstallmentSums> InstallmentFile::sumsByMonth(const QList<InstallmentRecord>& records,
                                                          const QList<QDate>& references, const RegionalRules& rules)
{
    // The same sums, in the same order, as compute() gives for each reference: every purchase is read once and its
    // share of every month added, without the table's texts.
    const qsizetype months = references.size();
    // One accumulator per reference date, filled purchase by purchase.
    std::vector<double> left(static_cast<size_t>(months), 0.0);
    std::vector<double> monthlySum(static_cast<size_t>(months), 0.0);
    double total = 0;
    for (const InstallmentRecord& record : records) {
        const std::optional<ReadPurchase> read = readPurchase(record, rules);
        // Unreadable purchases add nothing, as in computeTotals().
        if (!read)
            continue;
        const double monthly = read->count > 0 ? through(read->total / read->count, rules) : 0.0;
        for (qsizetype r = 0; r < months; ++r) {
            const LeftOf l = leftOf(*read, monthly, RegionalRules::monthsBetween(read->start, references[r]), rules);
            // Each month's sum grows in record order with tidy() after every step, the same order
            // and rounding computeTotals() uses for compute()'s shares.
            left[size_t(r)] = tidy(left[size_t(r)] + l.amount);
            monthlySum[size_t(r)] = tidy(monthlySum[size_t(r)] + (l.finished ? 0.0 : monthly));
        }
        // The total does not depend on the date, so one sum serves every month.
        total = tidy(total + read->total);
    }
    std::vector<InstallmentSums> sums(static_cast<size_t>(months));
    for (qsizetype r = 0; r < months; ++r)
        sums[size_t(r)] = {total, left[size_t(r)], monthlySum[size_t(r)], tidy(total - left[size_t(r)])};
    return sums;
}
