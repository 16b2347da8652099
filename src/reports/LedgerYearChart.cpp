/*
 * Builds the yearly chart: twelve month names as rows, each month's outgoing sum in column 0 and
 * incoming sum in column 1, in the order the legend lists them, then draws it once under a title
 * with the year.
 */
#include "LedgerYearChart.h"

#include "common/Twips.h"
#include "reports/ChartData.h"

LedgerYearChart::LedgerYearChart(Session& session, int year, const std::array<LedgerFile::MonthSums, 12>& months,
                                 QWidget* parent)
    : ChartWindow(session, QStringLiteral("GRAFİK1"), QStringLiteral("MONTHLY AMOUNT GRAPHICS"), 11760, 11160,
                  Twips::rect(2520, 10320, 1935, 495), Twips::rect(5160, 10320, 1815, 495),
                  {QStringLiteral("OUTGONG MONEY"), QStringLiteral("INCOMING MONEY")}, parent)
{
    setRowLabels(ChartData::monthNames());
    for (int m = 0; m < 12; ++m) {
        setValue(m, 1, months[m].incoming);
        setValue(m, 0, months[m].outgoing);
    }
    draw(QStringLiteral("%1 .YEAR MONHTLY AMOUNT GRAPHICS").arg(year));
}
