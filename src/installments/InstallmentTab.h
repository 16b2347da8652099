#pragma once

#include "installments/InstallmentFile.h"
#include "store/RecordFile.h"

#include "common/PageValues.h"
#include <QDate>

#include <QWidget>

#include <functional>

class Session;
struct MainState;
class ColumnGroup;
class ColumnList;
class QLabel;
class QLineEdit;

// The second tab, "INSTALLMENT SHOPPING": one row per purchase in twelve column lists, with what is paid
// and left as of today, and four totals.
class InstallmentTab : public QWidget
{
    Q_OBJECT

public:
    InstallmentTab(Session& session, WorkingSet& workingSet, MainState& state, QWidget* page);

    // Refills the table from TAKSIT.MDF as of a reference date (today when not given).
    void reload(const QDate& reference = QDate());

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

    // The records as they stand in the working copy, and a rewrite of them; false after telling the user.
    QList<InstallmentRecord> records() const;
    // Adds a purchase at the end of the file, on its bytes; false, with nothing written, when a purchase with
    // that description is there already.
    bool append(const InstallmentRecord& record);
    bool rewrite(const std::function<QList<InstallmentRecord>(QList<InstallmentRecord>)>& change);

    // What the tab shows, for its printed page.
    PageValues page() const;

Q_SIGNALS:
    // PRINT PREVIEW was clicked.
    void printRequested();
    // MONTHLY GRAPHICS was clicked.
    void chartRequested();

private:
    Session& m_session;
    WorkingSet& m_workingSet;
    RecordFile<InstallmentFile> m_purchases;
    MainState& m_state;
    QList<ColumnList*> m_lists;
    ColumnList* m_ACIKLAMA = nullptr;
    ColumnList* m_BITIS = nullptr;
    ColumnGroup* m_group = nullptr;
    QLineEdit* m_Text1 = nullptr;
    QLabel* m_unreadable = nullptr;
    QLineEdit* m_Text2 = nullptr;
    QLineEdit* m_Text3 = nullptr;
    QLineEdit* m_Text4 = nullptr;
};
