#pragma once

#include "reports/ReportWindow.h"

struct PageValues;

// The month open on the ledger tab as a page: both sides, 31 rows each, the totals and their difference.
class LedgerPrintPreview : public ReportWindow
{
    Q_OBJECT

public:
    LedgerPrintPreview(Session& session, const PageValues& page, QWidget* parent = nullptr);
};
