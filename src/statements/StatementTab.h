#pragma once

#include "statements/StatementFile.h"
#include "store/DataFileSet.h"

#include <QWidget>

#include <functional>

struct Context;
class anapencere;
class ColumnGroup;
class ColumnList;
class QLineEdit;

// The third tab, "EXTRACT RECORDS": statement lines still to pay and already paid, side by side, with a
// total under each and buttons that move the selected line across.
class StatementTab : public QWidget
{
    Q_OBJECT

public:
    enum class Side
    {
        ToPay,
        Paid
    };

    StatementTab(Context& context, anapencere& main, QWidget* page);

    void OKU3();
    void OKU4();
    // Both sides, after any change of either file.
    void readBoth();

    // ">" and "<": the selected line goes to the end of the other side's file.
    void move(Side from);
    void removeSelected(Side side);
    void openAdd();
    void openEdit(Side side);

    static DataFile file(Side side);
    ColumnList* descriptionList(Side side) const;
    ColumnList* amountList(Side side) const;
    ColumnList* list(const QString& name) const;
    void selectRow(Side side, int row);
    QString total(Side side) const;

    QList<StatementLine> lines(Side side) const;
    // Rewrites one side's file; false after telling the user.
    bool rewrite(Side side, const std::function<QList<StatementLine>(QList<StatementLine>)>& change);
    anapencere& main() const { return m_main; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void read(Side side);

    Context& m_context;
    anapencere& m_main;
    ColumnList* m_lists[2][3] = {};
    ColumnGroup* m_groups[2] = {};
    QLineEdit* m_totals[2] = {};
};
