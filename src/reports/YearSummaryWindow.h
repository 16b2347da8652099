#pragma once

#include "reports/ReportWindow.h"
#include "reports/YearSummary.h"

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

// "YEAR SUMMARY": a year of the ledger month by month with the installments due, its totals and monthly averages,
// as a page PRINT prints. "<" and ">" (and the left and right keys) go to the year before and after. It only reads.
class YearSummaryWindow : public ReportWindow
{
    Q_OBJECT

public:
    using Compute = std::function<YearSummary(int year)>;

    YearSummaryWindow(Session& session, int year, Compute compute, QWidget* parent = nullptr);

    const YearSummary& summary() const { return m_summary; }
    void showYear(int year);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Compute m_compute;
    YearSummary m_summary;
    QLabel* m_title = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_unreadable = nullptr;
};
