#pragma once

#include "ledger/LedgerModel.h"
#include "reports/ChartWindow.h"

// Incoming and outgoing money per day of the month shown on the ledger tab.
class LedgerMonthChart : public ChartWindow
{
    Q_OBJECT

public:
    LedgerMonthChart(Session& session, const LedgerMonthView& month, QWidget* parent = nullptr);
};
