/*
 * Draws bar charts of money figures in report windows. ChartWindow keeps a grid of values stored
 * by column, then row. A subclass first sets the row labels, which sizes every column with zeros,
 * then fills cells with setValue, then calls draw to build the chart: one bar set per column and
 * one bar group per row. GRAFIK1 charts a year's ledger records by month and GRAFIK2 the ledger
 * tab's selected month by day. GRAFIK3 charts twelve months of installment totals, read by
 * pointing the installment tab at each month in turn and reading its totals back.
 */
#include "GRAFIK.h"

#include "app/AmountText.h"
#include "app/Context.h"
#include "installments/InstallmentTab.h"
#include "ledger/LedgerTab.h"
#include "platform/ColumnList.h"
#include "platform/Twips.h"
#include "reports/ChartData.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineEdit>
#include <QValueAxis>

// The chart view fills the window's width and stops 6 pixels above the print button. The columns
// exist now but have no rows, so setValue can only be used after setRowLabels.
ChartWindow::ChartWindow(Context& context, const QString& objectName, const QString& caption, int widthTwips,
                         int heightTwips, const QRect& printButton, const QRect& closeButton, QStringList columnLabels,
                         QWidget* parent)
    : ReportWindow(context, objectName, caption, widthTwips, heightTwips, printButton, closeButton, parent),
      m_columnLabels(std::move(columnLabels))
{
    m_GRAF1 = new QChartView(this);
    m_GRAF1->setObjectName(QStringLiteral("GRAF1"));
    m_GRAF1->setRenderHint(QPainter::Antialiasing);
    m_GRAF1->setGeometry(0, 0, width(), printButton.top() - 6);
    m_values.assign(m_columnLabels.size(), {});
}

QChart* ChartWindow::chart() const
{
    return m_GRAF1->chart();
}

// Replaces every column's values with zeros, one per label. Any value set earlier is lost.
void ChartWindow::setRowLabels(const QStringList& labels)
{
    m_rowLabels = labels;
    for (auto& column : m_values)
        column.assign(labels.size(), 0.0);
}

// Column first, with no range checks: row must be below the number of row labels and column below
// the number of column labels.
void ChartWindow::setValue(int row, int column, double value)
{
    m_values[column][row] = value;
}

// Builds a fresh chart on each call and gives it to the view. The values are copied into bar sets,
// so a later setValue does not change what is drawn until draw runs again.
void ChartWindow::draw(const QString& title)
{
    m_title = title;
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(11);
    chart->setTitleFont(titleFont);
    auto* series = new QBarSeries;
    for (int c = 0; c < m_columnLabels.size(); ++c) {
        auto* set = new QBarSet(m_columnLabels[c]);
        for (double v : m_values[c])
            set->append(v);
        series->append(set);
    }
    chart->addSeries(series);
    auto* rows = new QBarCategoryAxis;
    rows->append(m_rowLabels);
    QFont small = font();
    small.setPointSizeF(7);
    rows->setLabelsFont(small);
    // Month names do not fit side by side under their bars; day numbers do.
    for (const QString& label : m_rowLabels) {
        // One label of four or more characters turns all of them upright. Day numbers "1" to "31"
        // stay flat.
        if (label.size() > 3) {
            rows->setLabelsAngle(-90);
            break;
        }
    }
    chart->addAxis(rows, Qt::AlignBottom);
    series->attachAxis(rows);
    auto* values = new QValueAxis;
    // Whole-number tick labels, e.g. 1500 rather than 1500.000000.
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->setLabelsFont(small);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    // Called after the series is attached, so the range it rounds is the one taken from the data.
    values->applyNiceNumbers();
    chart->legend()->setAlignment(Qt::AlignBottom);
    m_GRAF1->setChart(chart);
}

GRAFIK1::GRAFIK1(Context& context, const QList<QByteArray>& ledgerRecords, int year, QWidget* parent)
    : ChartWindow(context, QStringLiteral("GRAFİK1"), QStringLiteral("MONTHLY AMOUNT GRAPHICS"), 11760, 11160,
                  Twips::rect(2520, 10320, 1935, 495), Twips::rect(5160, 10320, 1815, 495),
                  {QStringLiteral("OUTGONG MONEY"), QStringLiteral("INCOMING MONEY")}, parent)
{
    setRowLabels(ChartData::monthNames());
    const auto months = ChartData::monthly(ledgerRecords, year);
    // Column 1 is incoming and column 0 outgoing, in the order of the column labels. Rows 0 to 11
    // are the twelve months.
    for (int m = 0; m < 12; ++m) {
        setValue(m, 1, months[m].incoming);
        setValue(m, 0, months[m].outgoing);
    }
    draw(QStringLiteral("%1 .YEAR MONHTLY AMOUNT GRAPHICS").arg(year));
}

GRAFIK2::GRAFIK2(Context& context, const LedgerTab& ledger, QWidget* parent)
    : ChartWindow(context, QStringLiteral("GRAFİK2"), QStringLiteral("DAILY AMOUNT GRAPHICS"), 11730, 10905,
                  Twips::rect(2400, 10200, 1935, 495), Twips::rect(5040, 10200, 1815, 495),
                  {QStringLiteral("OUTGOING MONEY"), QStringLiteral("INCOMING MONEY")}, parent)
{
    QStringList labels;
    // Always 31 day rows, whatever the length of the month.
    for (int d = 1; d <= 31; ++d)
        labels.append(QString::number(d));
    setRowLabels(labels);
    // Copies each list row's text, in list order, for ChartData to read.
    const auto rowsOf = [](const ColumnList* list) {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows.append(list->rowText(i));
        return rows;
    };
    const auto days = ChartData::daily(rowsOf(ledger.amountList(LedgerTab::Side::Incoming)),
                                       rowsOf(ledger.amountList(LedgerTab::Side::Outgoing)));
    for (int d = 0; d < 31; ++d) {
        setValue(d, 1, days[d].incoming);
        setValue(d, 0, days[d].outgoing);
    }
    const QDate month = ledger.selectedDate();
    // The title names the month the ledger tab has selected.
    draw(QStringLiteral("%1 YEAR %2. MONTH DAILY AMOUNT GRAPHICS").arg(month.year()).arg(month.month()));
}

GRAFIK3::GRAFIK3(Context& context, InstallmentTab& installments, QWidget* parent)
    : ChartWindow(context, QStringLiteral("GRAFİK3"), QStringLiteral("MONTHLY AMOUNT GRAPHICS"), 11670, 10905,
                  Twips::rect(2400, 10200, 1935, 495), Twips::rect(5040, 10200, 1815, 495),
                  {QStringLiteral("PAID"), QStringLiteral("NEED TO BE PAID"), QStringLiteral("MONTHLY TOTAL")}, parent),
      m_installments(installments)
{
    // Three hidden boxes carry the year, month and row as text between the loop below and HESAPLA.
    m_YILT = new QLineEdit(this);
    m_YILT->setObjectName(QStringLiteral("YILT"));
    m_AYT = new QLineEdit(this);
    m_AYT->setObjectName(QStringLiteral("AYT"));
    m_ROWT = new QLineEdit(this);
    m_ROWT->setObjectName(QStringLiteral("ROWT"));
    for (QLineEdit* hidden : {m_YILT, m_AYT, m_ROWT})
        hidden->hide();

    const QDate today = context.clock.today();
    QStringList labels;
    for (const auto& month : ChartData::installmentMonths(today))
        labels.append(month.label);
    setRowLabels(labels);

    m_YILT->setText(QString::number(today.year()));
    m_AYT->setText(QString::number(today.month()));
    // Steps the tab through twelve months from today's month and rolls the year over after
    // December. Starting in November, row 1 is November and row 2 December; then month 12 becomes
    // 0 and at once 1, with the year up by one, so row 3 is January.
    for (int r = 1; r <= 12; ++r) {
        m_ROWT->setText(QString::number(r));
        HESAPLA();
        if (m_AYT->text() == QLatin1String("12")) {
            m_YILT->setText(QString::number(m_YILT->text().toInt() + 1));
            m_AYT->setText(QStringLiteral("0"));
        }
        m_AYT->setText(QString::number(m_AYT->text().toInt() + 1));
    }
    // The tab shows today's figures again.
    m_installments.OKU2(today);
    draw(QStringLiteral("MONTHLY INSTALLMENT AMOUNTS"));
}

// Points the installment tab at the first day of the month in the hidden boxes, then reads the
// leading numbers of three of its totals into the row ROWT gives. ROWT is 1-based, so ROWT 1 fills
// row 0. Column 0 gets Text4, column 1 Text2 and column 2 Text3, in the order of the column
// labels.
void GRAFIK3::HESAPLA()
{
    const QDate reference(m_YILT->text().toInt(), m_AYT->text().toInt(), 1);
    // This changes what the tab shows, which is why the constructor calls OKU2 with today once the
    // loop is done.
    m_installments.OKU2(reference);
    const int row = m_ROWT->text().toInt() - 1;
    setValue(row, 0, AmountText::leadingNumberValue(m_installments.totalText(QStringLiteral("Text4"))));
    setValue(row, 1, AmountText::leadingNumberValue(m_installments.totalText(QStringLiteral("Text2"))));
    setValue(row, 2, AmountText::leadingNumberValue(m_installments.totalText(QStringLiteral("Text3"))));
}
