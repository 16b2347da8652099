/*
 * Builds the twelve-month installment chart from a list of purchases. ChartData gives the month
 * labels from today's date and the paid, left and monthly totals for those months. These fill
 * columns 0 to 2 before one draw.
 */
#include "InstallmentChart.h"

#include "common/Session.h"
#include "common/Twips.h"
#include "reports/ChartData.h"

InstallmentChart::InstallmentChart(Session& session, const QList<InstallmentRecord>& purchases, QWidget* parent)
    : ChartWindow(session, QStringLiteral("GRAFİK3"), QStringLiteral("MONTHLY AMOUNT GRAPHICS"), 11670, 10905,
                  Twips::rect(2400, 10200, 1935, 495), Twips::rect(5040, 10200, 1815, 495),
                  {QStringLiteral("PAID"), QStringLiteral("NEED TO BE PAID"), QStringLiteral("MONTHLY TOTAL")}, parent)
{
    const auto months = ChartData::installmentMonths(session.clock().today());
    QStringList labels;
    for (const auto& month : months)
        labels.append(month.label);
    setRowLabels(labels);
    // totals is read through rows 0 to 11, in step with months, so both must hold at least twelve
    // entries.
    const auto totals = ChartData::installmentTotals(purchases, months, session.rules());
    for (int r = 0; r < 12; ++r) {
        setValue(r, 0, totals[r].paid);
        setValue(r, 1, totals[r].left);
        setValue(r, 2, totals[r].monthly);
    }
    draw(QStringLiteral("MONTHLY INSTALLMENT AMOUNTS"));
}
