#pragma once

#include "reports/ReportWindow.h"
#include "reports/YearSummary.h"

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

// "YEAR SUMMARY": a year of the ledger month by month with the installments due, its totals and monthly averages,
// as a page PRINT prints. "<" and ">" (and the left and right keys) go to the year before and after. EXPORT CSV
// writes the table for a spreadsheet. It only reads the data.
class YearSummaryWindow : public ReportWindow
{
    Q_OBJECT

public:
    using Compute = std::function<YearSummary(int year)>;
    // Writes a table as a CSV file; false with the reason.
    using TableWriter = std::function<bool(const QString& path, const QStringList& header,
                                           const QList<QStringList>& rows, QString* error)>;
    // Asks where the table goes; empty when cancelled.
    using PlaceChooser = std::function<QString(QWidget* parent, const QString& suggested)>;

    YearSummaryWindow(Session& session, int year, Compute compute, TableWriter writeTable, QWidget* parent = nullptr);

    const YearSummary& summary() const { return m_summary; }
    void showYear(int year);
    // Tests answer the question of the place here instead of a file dialog.
    void setPlaceChooser(PlaceChooser chooser) { m_chooser = std::move(chooser); }
    // EXPORT CSV: the shown year's table into a file; true when it was written.
    bool exportTable();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Compute m_compute;
    TableWriter m_writeTable;
    PlaceChooser m_chooser;
    YearSummary m_summary;
    QLabel* m_title = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_unreadable = nullptr;
};
