#pragma once

#include "ledger/LedgerModel.h"

#include <QDialog>

class Session;
class QLineEdit;

// The day entry window: the description and amount of one day on one side of the ledger. It takes the day's
// entry and hands back the edited one; storing it is the caller's.
class DayEntryDialog : public QDialog
{
    Q_OBJECT

public:
    DayEntryDialog(Session& session, const DayEntry& entry, const QString& separator, QWidget* parent = nullptr);

    // OK: the amount is checked, then the edited entry is handed on and the window closes.
    void confirm();
    // The entry as the boxes hold it now.
    DayEntry entry() const;

Q_SIGNALS:
    // OK passed the amount check; the window closes once the receiver has stored the entry.
    void entered(const DayEntry& entry);

private:
    Session& m_session;
    DayEntry m_entry;
    QString m_separator;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_amount = nullptr;
};
