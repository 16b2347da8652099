#pragma once

#include "ledger/LedgerModel.h"
#include "reports/ReportWindow.h"

// The month open on the ledger tab as a page: both sides, 31 rows each, the totals and their difference.
class LedgerPrintPreview : public ReportWindow
{
    Q_OBJECT

public:
    LedgerPrintPreview(Session& session, const LedgerMonthView& month, QWidget* parent = nullptr);
};
