#pragma once

#include "installments/InstallmentEntry.h"

// "DATA ENTRY": a purchase's boxes to edit; the edited purchase is entered() for its own place.
class PurchaseEditDialog : public InstallmentEntry
{
    Q_OBJECT

public:
    // 'purchase' as stored; its start date, when empty or unreadable, shows as today.
    PurchaseEditDialog(Session& session, const QString& separator, const InstallmentRecord& purchase,
                       QWidget* parent = nullptr);
};
