#pragma once

#include "ledger/LedgerModel.h"

#include <QWidget>

class Session;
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
// of the selected month on an incoming and an outgoing side. It shows the ledger's model, which writes every
// edit to DATA.MDF at once; the rows follow the model's values.
class LedgerTab : public QWidget
{
    Q_OBJECT

public:
    using Side = LedgerSide;

    LedgerTab(Session& session, LedgerModel& model, MainState& state, QWidget* page);

    // Lays out the day rows of the calendar's month, with no row selected, and has the model read it.
    void reload();
    // "DELETE ALL MONTH DATAS".
    void deleteMonth();

    // Opens the day entry window on a side's selected row (day 1 when none is selected).
    void openEntry(Side side);
    // Clears a side's selected entry after asking.
    void removeEntry(Side side);
    void openRecordedMonth();

    QDate selectedDate() const;
    // The calendar on a day, that day's row selected on both sides and a side's list with the keyboard.
    void showDay(const QDate& date, Side side);
    ColumnList* descriptionList(Side side) const;
    ColumnList* amountList(Side side) const;
    QString difference() const;

Q_SIGNALS:
    // PRINT PREVIEW was clicked.
    void printRequested();
    // MONTHLY GRAPHICS was clicked.
    void yearChartRequested();
    // DAILY GRAPHICS was clicked.
    void monthChartRequested();

private:
    // The model's values into the rows, the recorded months and the totals; the rows are laid out first when
    // the model holds another month than they show.
    void showModel();
    void layOutDays(const LedgerMonthView& month);
    void buildSide(Side side, QWidget* frame);
    // After every read: the line under each list shows its selected row as it is now, or nothing.
    void showSelectedLines();
    void showFullLine(Side side, int row);
    void onCalendarPageChanged(int year, int month);
    void onCalendarClicked(const QDate& date);
    void showTotals(const LedgerMonthView& month);

    Session& m_session;
    LedgerModel& m_model;
    MainState& m_state;
    // The year and month the rows are laid out for; none before the first read.
    std::pair<int, int> m_laidOut;

    QCalendarWidget* m_calendar = nullptr;
    QListWidget* m_recordedMonths = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_incomingLine = nullptr;
    QLabel* m_outgoingLine = nullptr;
    QLineEdit* m_difference = nullptr;
    QLineEdit* m_incomingTotal = nullptr;
    QLabel* m_unreadable[2] = {};
    QLineEdit* m_outgoingTotal = nullptr;
    ColumnList* m_lists[2][4] = {};
    ColumnGroup* m_groups[2] = {};
    QMenu* m_removeMenus[2] = {};
    bool m_refilling = false;
};
