#pragma once

#include "ledger/LedgerFile.h"

#include "common/PageValues.h"

#include <QWidget>

class Session;
class WorkingSet;
struct MainState;
class ColumnGroup;
class ColumnList;
class QAction;
class QCalendarWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

// The first tab, "MONEY IN && OUT": a month calendar, the months already recorded, and one row per day
// of the selected month on an incoming and an outgoing side. Every edit is written to DATA.MDF at once.
class LedgerTab : public QWidget
{
    Q_OBJECT

public:
    LedgerTab(Session& session, WorkingSet& workingSet, MainState& state, QWidget* page);

    enum class Side
    {
        Incoming,
        Outgoing
    };

    // Lays out the day rows of the calendar's month.
    void layOutDays();
    // Reads the calendar's month, the recorded months and the totals.
    void reload();
    // Writes the month's rows into DATA.MDF; false (after telling the user) when nothing was written.
    bool saveMonth();
    // "DELETE ALL MONTH DATAS".
    void deleteMonth();

    // Opens the day entry window on a side's selected row (day 1 when none is selected).
    void openEntry(Side side);
    // Clears a side's selected entry after asking.
    void removeEntry(Side side);
    void openRecordedMonth();

    QDate selectedDate() const;
    ColumnList* descriptionList(Side side) const;
    ColumnList* amountList(Side side) const;
    QString difference() const;

    // What the tab shows, for its printed page.
    PageValues page() const;

Q_SIGNALS:
    // PRINT PREVIEW was clicked.
    void printRequested();
    // MONTHLY GRAPHICS was clicked.
    void yearChartRequested();
    // DAILY GRAPHICS was clicked.
    void monthChartRequested();

private:
    void buildSide(Side side, QWidget* frame);
    // After every read: the line under each list shows its selected row as it is now, or nothing.
    void showSelectedLines();
    void showFullLine(Side side, int row);
    void onCalendarPageChanged(int year, int month);
    void onCalendarClicked(const QDate& date);
    void showTotals(const LedgerFile::Month& month);
    QString selectedMarker() const;
    int daysShown() const;

    Session& m_session;
    WorkingSet& m_workingSet;
    MainState& m_state;
    // Day slots past the end of the selected month, kept as read and written back unchanged.
    MonthSlots m_held;

    QCalendarWidget* m_AYLAR = nullptr;
    QListWidget* m_KAYITLIAYLAR = nullptr;
    QLabel* m_AYADI = nullptr;
    QLabel* m_ALTFULL = nullptr;
    QLabel* m_ALTFULL2 = nullptr;
    QLineEdit* m_FARK = nullptr;
    QLineEdit* m_GIRENTOPLAM = nullptr;
    QLabel* m_unreadable[2] = {};
    QLineEdit* m_CIKANTOPLAM = nullptr;
    ColumnList* m_lists[2][4] = {};
    ColumnGroup* m_groups[2] = {};
    QMenu* m_SAGKLIK[2] = {};
    bool m_refilling = false;
};
