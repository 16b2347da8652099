#pragma once

#include "statements/Statements.h"
#include "store/DataFileSet.h"

#include "common/PageValues.h"

#include <QWidget>

#include <functional>

class Session;
class WorkingSet;
struct MainState;
class ColumnGroup;
class ColumnList;
class QLabel;
class QLineEdit;

// The third tab, "EXTRACT RECORDS": statement lines still to pay and already paid, side by side, with a
// total under each and buttons that move the selected line across.
class StatementTab : public QWidget
{
    Q_OBJECT

public:
    using Side = Statements::Side;

    StatementTab(Session& session, WorkingSet& workingSet, MainState& state, QWidget* page);

    void reloadToPay();
    void reloadPaid();
    // Both sides, after any change of either file.
    void readBoth();

    // ">" and "<": the selected line goes to the end of the other side's file.
    void move(Side from);
    void removeSelected(Side side);
    void openAdd();
    void openEdit(Side side);

    static DataFile file(Side side);
    bool hasWorkingCopy(Side side) const;
    // The machine's decimal separator, as the main window holds it.
    QString separator() const;
    ColumnList* descriptionList(Side side) const;
    ColumnList* amountList(Side side) const;
    ColumnList* list(const QString& name) const;
    void selectRow(Side side, int row);
    QString total(Side side) const;

    QList<StatementLine> lines(Side side) const;
    // Rewrites one side's file; false after telling the user.
    bool rewrite(Side side, const std::function<QList<StatementLine>(QList<StatementLine>)>& change);

    // What the tab shows, for its printed page.
    PageValues page() const;

Q_SIGNALS:
    // PRINT PREVIEW was clicked.
    void printRequested();
    // The program has to end the way Exit ends it.
    void endRequested();

private:
    void read(Side side);

    Session& m_session;
    WorkingSet& m_workingSet;
    Statements m_statements;
    MainState& m_state;
    ColumnList* m_lists[2][3] = {};
    ColumnGroup* m_groups[2] = {};
    QLineEdit* m_totals[2] = {};
    QLabel* m_unreadable[2] = {};
};
