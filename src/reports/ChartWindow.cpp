/*
 * Base of the chart windows: a subclass sets row labels, fills values, then calls draw to build a
 * grouped-bar chart in a view above the PRINT and CLOSE buttons. Values are held per column, then
 * per row (m_values[column][row]). setRowLabels resets every column to zeros, so it must come
 * before setValue; each draw builds a new QChart for the view.
 */
#include "ChartWindow.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

ChartWindow::ChartWindow(Session& session, const QString& objectName, const QString& caption, int widthTwips,
                         int heightTwips, const QRect& printButton, const QRect& closeButton, QStringList columnLabels,
                         QWidget* parent)
    : ReportWindow(session, objectName, caption, widthTwips, heightTwips, printButton, closeButton, parent),
      m_columnLabels(std::move(columnLabels))
{
    m_chartView = new QChartView(this);
    m_chartView->setObjectName(QStringLiteral("GRAF1"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    // The chart view spans the window's width and stops 6 pixels above the print button's top.
    m_chartView->setGeometry(0, 0, width(), printButton.top() - 6);
    // One empty column per column label; rows are added only by setRowLabels.
    m_values.assign(m_columnLabels.size(), {});
}

QChart* ChartWindow::chart() const
{
    return m_chartView->chart();
}

void ChartWindow::setRowLabels(const QStringList& labels)
{
    m_rowLabels = labels;
    // Every column is resized to the row count and zeroed, which wipes values set earlier.
    for (auto& column : m_values)
        column.assign(labels.size(), 0.0);
}

void ChartWindow::setValue(int row, int column, double value)
{
    // No bounds check: row and column must lie within the labels already set.
    m_values[column][row] = value;
}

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
    // Each column becomes one bar set, so each row shows one bar per column, side by side.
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
        // Any label longer than three characters turns all labels vertical. "JANUARY" does; day
        // numbers such as "31" do not.
        if (label.size() > 3) {
            rows->setLabelsAngle(-90);
            break;
        }
    }
    chart->addAxis(rows, Qt::AlignBottom);
    series->attachAxis(rows);
    auto* values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->setLabelsFont(small);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    // Nice numbers are applied after the series is attached, so they round the range taken from
    // the data.
    values->applyNiceNumbers();
    chart->legend()->setAlignment(Qt::AlignBottom);
    m_chartView->setChart(chart);
}
