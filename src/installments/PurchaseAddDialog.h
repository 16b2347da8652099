#pragma once

#include "installments/InstallmentEntry.h"

// "ADD NEW SHOPPING".
class PurchaseAddDialog : public InstallmentEntry
{
    Q_OBJECT

public:
    PurchaseAddDialog(Session& session, InstallmentTab& tab, QWidget* parent = nullptr);

protected:
    void store() override;
};
