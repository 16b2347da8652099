#pragma once

#include "installments/InstallmentEntry.h"

// "ADD NEW SHOPPING": empty boxes and today's date.
class PurchaseAddDialog : public InstallmentEntry
{
    Q_OBJECT

public:
    PurchaseAddDialog(Session& session, const QString& separator, QWidget* parent = nullptr);
};
