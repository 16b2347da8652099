#pragma once

#include "ledger/LedgerTab.h"

#include <QDialog>

struct Context;
class QLineEdit;

// The day entry window: the description and amount of one day on one side of the ledger.
class VERIGIRISI : public QDialog
{
    Q_OBJECT

public:
    VERIGIRISI(Context& context, LedgerTab& ledger, LedgerTab::Side side, const QString& separator,
               QWidget* parent = nullptr);

    void TAMAMClick();

private:
    Context& m_context;
    LedgerTab& m_ledger;
    LedgerTab::Side m_side;
    QString m_separator;
    QLineEdit* m_ACIKLAMA = nullptr;
    QLineEdit* m_TOTAL = nullptr;
};
