#pragma once

#include <QWidget>

class Session;
struct MainState;
class InstallmentModel;
class ColumnGroup;
class ColumnList;
class QLabel;
class QLineEdit;

// The second tab, "INSTALLMENT SHOPPING": the purchases of a model, one row per purchase in twelve column lists,
// with what is paid and left as of today, and four totals. It shows the model again whenever it changes, and
// makes every change through it.
class InstallmentTab : public QWidget
{
    Q_OBJECT

public:
    InstallmentTab(Session& session, InstallmentModel& model, const MainState& state, QWidget* page);

    void openAdd();
    void openEdit();
    void removeSelected();

    // The machine's decimal separator, as the main window holds it.
    QString separator() const;

    // The selected row of the description column, or -1.
    int selectedRow() const;
    void selectRow(int row);
    ColumnList* list(const QString& name) const;
    QString totalText(const QString& name) const;
    int rowCount() const;

Q_SIGNALS:
    // PRINT PREVIEW was clicked.
    void printRequested();
    // MONTHLY GRAPHICS was clicked.
    void chartRequested();

private:
    // The lists and the total boxes from the model's table; no row stays selected.
    void refill();

    Session& m_session;
    InstallmentModel& m_model;
    const MainState& m_state;
    QList<ColumnList*> m_lists;
    ColumnList* m_descriptions = nullptr;
    ColumnList* m_finishDates = nullptr;
    ColumnGroup* m_group = nullptr;
    QLineEdit* m_totalAmount = nullptr;
    QLineEdit* m_leftAmount = nullptr;
    QLineEdit* m_monthlyAmount = nullptr;
    QLineEdit* m_paidAmount = nullptr;
    QLabel* m_unreadable = nullptr;
};
