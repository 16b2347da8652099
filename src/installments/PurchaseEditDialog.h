#pragma once

#include "installments/InstallmentEntry.h"

// "DATA ENTRY": edits the selected purchase in its place.
class PurchaseEditDialog : public InstallmentEntry
{
    Q_OBJECT

public:
    PurchaseEditDialog(Session& session, InstallmentTab& tab, QWidget* parent = nullptr);

protected:
    void store() override;
    void afterRefresh() override;

private:
    int m_row = 0;
    int m_selectedWhenOpened = -1;
};
