#pragma once

#include "reports/FindIndex.h"

#include <QDialog>

class Session;
class FoundRecordsModel;
class QLabel;
class QLineEdit;
class QTreeView;

// "FIND": every record of the four tabs whose text holds what is typed, or whose amount is the typed amount,
// listed as the user types, with their number and the sum of their amounts. Enter or a double click on a row
// hands the record to the main window, which brings it up, and the window closes. It only reads.
class FindWindow : public QDialog
{
    Q_OBJECT

public:
    FindWindow(Session& session, FindIndex index, QWidget* parent = nullptr);
    ~FindWindow() override;

    // The records listed now, as rows of the list.
    int rowCount() const;
    const FoundRecord& recordAt(int row) const;
    // Hands the record of a row to the main window and closes.
    void choose(int row);

Q_SIGNALS:
    void recordChosen(const FoundRecord& record);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(const QString& typed);

    Session& m_session;
    FindIndex m_index;
    QLineEdit* m_text = nullptr;
    QTreeView* m_results = nullptr;
    FoundRecordsModel* m_model = nullptr;
    QLabel* m_count = nullptr;
    QLineEdit* m_sum = nullptr;
    QLabel* m_unreadable = nullptr;
};
