#pragma once

#include "reports/ReportWindow.h"

#include <QStringList>

#include <vector>

class InstallmentTab;
class LedgerTab;
class QChart;
class QChartView;
class QLineEdit;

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
    ChartWindow(Context& context, const QString& objectName, const QString& caption, int widthTwips, int heightTwips,
                const QRect& printButton, const QRect& closeButton, QStringList columnLabels, QWidget* parent);

    void setRowLabels(const QStringList& labels);
    void setValue(int row, int column, double value);
    // Draws the grid once its values are in.
    void draw(const QString& title);

private:
    QChartView* m_GRAF1 = nullptr;
    QString m_title;
    QStringList m_rowLabels;
    QStringList m_columnLabels;
    std::vector<std::vector<double>> m_values;
};

// Incoming and outgoing money per month of the calendar's year, summed from DATA.MDF.
class GRAFIK1 : public ChartWindow
{
    Q_OBJECT

public:
    GRAFIK1(Context& context, const QList<QByteArray>& ledgerRecords, int year, QWidget* parent = nullptr);
};

// Incoming and outgoing money per day of the month shown on the ledger tab.
class GRAFIK2 : public ChartWindow
{
    Q_OBJECT

public:
    GRAFIK2(Context& context, const LedgerTab& ledger, QWidget* parent = nullptr);
};

// What is paid, left and due monthly for the current month and the eleven after it.
class GRAFIK3 : public ChartWindow
{
    Q_OBJECT

public:
    GRAFIK3(Context& context, InstallmentTab& installments, QWidget* parent = nullptr);

private:
    void HESAPLA();

    InstallmentTab& m_installments;
    QLineEdit* m_YILT = nullptr;
    QLineEdit* m_AYT = nullptr;
    QLineEdit* m_ROWT = nullptr;
};
