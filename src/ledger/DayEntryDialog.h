#pragma once

#include "ledger/LedgerTab.h"

#include <QDialog>

class Session;
class QLineEdit;

// The day entry window: the description and amount of one day on one side of the ledger.
class DayEntryDialog : public QDialog
{
    Q_OBJECT

public:
    DayEntryDialog(Session& session, LedgerTab& ledger, LedgerTab::Side side, const QString& separator,
                   QWidget* parent = nullptr);

    void TAMAMClick();

Q_SIGNALS:
    // The day's row holds the typed texts; the window closes once the receiver has saved them.
    void entered();

private:
    Session& m_session;
    LedgerTab& m_ledger;
    LedgerTab::Side m_side;
    QString m_separator;
    QLineEdit* m_ACIKLAMA = nullptr;
    QLineEdit* m_TOTAL = nullptr;
};
