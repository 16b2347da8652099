/*
 * Turns ledger records, amount lists, the calendar and installment purchases into the fixed-size
 * arrays the charts plot. Monthly sums come from LedgerFile, daily values from per-day amount
 * text, and the installment chart uses twelve months from today. Those months are passed back into
 * installmentTotals as reference dates.
 */
#include "ChartData.h"

#include "common/AmountText.h"
#include "ledger/LedgerFile.h"

const QStringList& ChartData::monthNames()
{
    static const QStringList names = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                      "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    return names;
}

std::array<ChartData::InOut, 12> ChartData::monthly(const QList<QByteArray>& records, int year)
{
    return LedgerFile::yearSums(records, year);
}

std::array<ChartData::InOut, 31> ChartData::daily(const QStringList& incomingAmounts,
                                                  const QStringList& outgoingAmounts)
{
    std::array<InOut, 31> days{};
    for (int d = 0; d < 31; ++d) {
        // QStringList::value gives a default string past the list's end, so short lists never
        // index out of range.
        days[d].incoming = AmountText::leadingNumberValue(incomingAmounts.value(d));
        days[d].outgoing = AmountText::leadingNumberValue(outgoingAmounts.value(d));
    }
    return days;
}

std::array<ChartData::ChartMonth, 12> ChartData::installmentMonths(const QDate& today)
{
    std::array<ChartMonth, 12> months;
    int year = today.year();
    int month = today.month();
    // Month wraps to 0 and the ++ below makes it 1 in the next year. Example: November 2008 gives
    // rows Nov 2008, Dec 2008, Jan 2009 … Oct 2009.
    for (int r = 0; r < 12; ++r) {
        months[r] = {QStringLiteral("%1 (%2)").arg(year).arg(monthNames()[month - 1]), QDate(year, month, 1)};
        if (month == 12) {
            ++year;
            month = 0;
        }
        ++month;
    }
    return months;
}

std::array<ChartData::InstallmentTotals, 12> ChartData::installmentTotals(const QList<InstallmentRecord>& purchases,
                                                                          const std::array<ChartMonth, 12>& months,
                                                                          const RegionalRules& rules)
{
    QList<QDate> references;
    for (const ChartMonth& month : months)
        references.append(month.reference);
    // sums is read by row index below, one entry per reference date in month order.
    const std::vector<InstallmentSums> sums = InstallmentFile::sumsByMonth(purchases, references, rules);
    // Each figure as the table shows its total: in its whole-number form, read by its leading number.
    const auto shown = [&](double sum) {
        // A sum is turned into regional number text, reduced to its whole-number form, then read
        // back by its leading number, as the table displays it.
        return AmountText::leadingNumberValue(InstallmentFile::wholeNumberForm(rules.numberText(sum)));
    };
    std::array<InstallmentTotals, 12> totals;
    for (int r = 0; r < 12; ++r)
        totals[r] = {shown(sums[size_t(r)].paid), shown(sums[size_t(r)].left), shown(sums[size_t(r)].monthly)};
    return totals;
}
