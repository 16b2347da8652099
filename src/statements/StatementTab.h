#pragma once

#include "statements/StatementModel.h"

#include <QWidget>

class Session;
struct MainState;
class ColumnGroup;
class ColumnList;
class QLabel;
class QLineEdit;

// The third tab, "EXTRACT RECORDS": statement lines still to pay and already paid, side by side, with a
// total under each and buttons that move the selected line across. It shows its model and changes it.
class StatementTab : public QWidget
{
    Q_OBJECT

public:
    using Side = StatementModel::Side;

    StatementTab(Session& session, StatementModel& model, MainState& state, QWidget* page);

    // ">" and "<": the selected line goes to the end of the other side's file.
    void move(Side from);
    void removeSelected(Side side);
    void openAdd();
    void openEdit(Side side);

    ColumnList* descriptionList(Side side) const;
    void selectRow(Side side, int row);
    QString total(Side side) const;

Q_SIGNALS:
    // PRINT PREVIEW was clicked.
    void printRequested();
    // The program has to end the way Exit ends it.
    void endRequested();

private:
    // Both sides as the model holds them, with no row selected.
    void showModel();
    void showSide(Side side);

    Session& m_session;
    StatementModel& m_model;
    MainState& m_state;
    ColumnList* m_lists[2][3] = {};
    ColumnGroup* m_groups[2] = {};
    QLineEdit* m_totals[2] = {};
    QLabel* m_unreadable[2] = {};
};
