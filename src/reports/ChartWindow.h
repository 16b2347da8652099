#pragma once

#include "reports/ReportWindow.h"

#include <QStringList>

#include <vector>

class QChart;
class QChartView;

// A chart window: a grid of rows and columns drawn as grouped bars, with PRINT and CLOSE at its foot.
class ChartWindow : public ReportWindow
{
    Q_OBJECT

public:
    QChart* chart() const;
    QString title() const { return m_title; }
    const QStringList& rowLabels() const { return m_rowLabels; }
    const QStringList& columnLabels() const { return m_columnLabels; }
    // Row r (0-based), column c (0-based); values never set are 0.
    double value(int row, int column) const { return m_values[column][row]; }

protected:
    ChartWindow(Session& session, const QString& objectName, const QString& caption, int widthTwips, int heightTwips,
                const QRect& printButton, const QRect& closeButton, QStringList columnLabels, QWidget* parent);

    void setRowLabels(const QStringList& labels);
    void setValue(int row, int column, double value);
    // Draws the grid once its values are in.
    void draw(const QString& title);

private:
    QChartView* m_chartView = nullptr;
    QString m_title;
    QStringList m_rowLabels;
    QStringList m_columnLabels;
    std::vector<std::vector<double>> m_values;
};
