/*
 * Builds one year's table of the ledger. compute reads each month of the year from the working
 * copy, and the installments due from the purchases, into twelve Month slots. The text methods
 * turn those slots into rows. total and average are derived from the slots on each call, so the
 * figures in rows and csvRows always match the stored months.
 */
#include "YearSummary.h"

#include "common/AmountText.h"
#include "ledger/LedgerFile.h"
#include "ledger/LedgerModel.h"
#include "reports/ChartData.h"
#include "store/WorkingSet.h"

YearSummary YearSummary::compute(WorkingSet& workingSet, const RegionalRules& rules, int year,
                                 const QList<InstallmentRecord>& purchases)
{
    YearSummary summary(rules, year);
    // The months as the ledger tab reads them, from one pass over the working copy.
    const auto content = workingSet.content(DataFile::DATA);
    // With no working copy of the data file, the map stays empty and every month below reads as
    // the map's default value.
    const QMap<QString, LedgerFile::Month> read =
        content ? LedgerFile::readAllContent(*content, rules) : QMap<QString, LedgerFile::Month>{};
    int unreadable = 0;
    std::array<ChartData::ChartMonth, 12> chartMonths;
    for (int m = 1; m <= 12; ++m) {
        const LedgerFile::Month month = read.value(LedgerFile::marker(year, m));
        summary.m_months[m - 1].incoming = month.incoming;
        summary.m_months[m - 1].outgoing = month.outgoing;
        unreadable += month.unreadableIn + month.unreadableOut;
        // Each slot gets the month's name and its first day, which is the form installmentTotals
        // takes the months in.
        chartMonths[m - 1] = {ChartData::monthNames()[m - 1], QDate(year, m, 1)};
    }
    // due holds one entry per slot of chartMonths, in the same order, so index m is month m + 1.
    const auto due = ChartData::installmentTotals(purchases, chartMonths, rules);
    for (int m = 0; m < 12; ++m)
        summary.m_months[m].installments = due[m].monthly;
    summary.m_unreadable = unreadable;
    return summary;
}

YearSummary::Month YearSummary::total() const
{
    Month sum;
    for (const Month& m : m_months) {
        sum.incoming += m.incoming;
        sum.outgoing += m.outgoing;
        sum.installments += m.installments;
    }
    return sum;
}

YearSummary::Month YearSummary::average() const
{
    const Month sum = total();
    // Always divides by twelve, months without entries included: an incoming total of 1200 gives
    // 100.
    return {sum.incoming / 12, sum.outgoing / 12, sum.installments / 12};
}

QString YearSummary::title() const
{
    return QStringLiteral("%1. YEAR SUMMARY").arg(m_year);
}

QStringList YearSummary::header() const
{
    return {QStringLiteral("MONTH"), QStringLiteral("INCOMING"), QStringLiteral("OUTGOING"), QStringLiteral("IN - OUT"),
            QStringLiteral("INSTALLMENTS")};
}

QStringList YearSummary::row(const QString& name, const Month& month, bool cut) const
{
    // Averages are computed figures: cut after two decimals, like every computed amount.
    const auto text = [&](double value) {
        const QString number = AmountText::numberText(value, m_rules);
        return cut ? AmountText::twoPlaceCut(number) : number;
    };
    return {name, text(month.incoming), text(month.outgoing), text(month.incoming - month.outgoing),
            text(month.installments)};
}

QList<QStringList> YearSummary::rows() const
{
    QList<QStringList> out;
    for (int m = 0; m < 12; ++m)
        out.append(row(ChartData::monthNames()[m], m_months[m], false));
    // Rows 12 and 13 are the total and the average, and the window shades from row 12 on, so this
    // order must stay.
    out.append(row(QStringLiteral("TOTAL"), total(), false));
    out.append(row(QStringLiteral("MONTHLY AVERAGE"), average(), true));
    return out;
}

QList<QStringList> YearSummary::csvRows() const
{
    QList<QStringList> out = rows();
    for (int m = 0; m < 12; ++m)
        out[m][0] = QStringLiteral("%1-%2").arg(m_year, 4, 10, QLatin1Char('0')).arg(m + 1, 2, 10, QLatin1Char('0'));
    return out;
}
