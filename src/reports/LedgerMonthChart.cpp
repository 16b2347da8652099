/*
 * Builds the chart of one ledger month: 31 rows labelled 1 to 31, each day's outgoing sum in
 * column 0 and incoming sum in column 1, drawn once under a title naming the year and month.
 */
#include "LedgerMonthChart.h"

#include "common/Twips.h"
#include "reports/ChartData.h"

LedgerMonthChart::LedgerMonthChart(Session& session, const LedgerMonthView& month, QWidget* parent)
    : ChartWindow(session, QStringLiteral("GRAFİK2"), QStringLiteral("DAILY AMOUNT GRAPHICS"), 11730, 10905,
                  Twips::rect(2400, 10200, 1935, 495), Twips::rect(5040, 10200, 1815, 495),
                  {QStringLiteral("OUTGOING MONEY"), QStringLiteral("INCOMING MONEY")}, parent)
{
    QStringList labels;
    for (int d = 1; d <= 31; ++d)
        labels.append(QString::number(d));
    setRowLabels(labels);
    const auto days = ChartData::daily(month.incoming.amounts, month.outgoing.amounts);
    for (int d = 0; d < 31; ++d) {
        // Column 1 is incoming and column 0 outgoing, the order of the two legend captions.
        setValue(d, 1, days[d].incoming);
        setValue(d, 0, days[d].outgoing);
    }
    draw(QStringLiteral("%1 YEAR %2. MONTH DAILY AMOUNT GRAPHICS").arg(month.year).arg(month.month));
}
