#pragma once

#include "ledger/LedgerFile.h"
#include "reports/ChartWindow.h"

#include <array>

// Incoming and outgoing money per month of the calendar's year, as the ledger's model sums them.
class LedgerYearChart : public ChartWindow
{
    Q_OBJECT

public:
    LedgerYearChart(Session& session, int year, const std::array<LedgerFile::MonthSums, 12>& months,
                    QWidget* parent = nullptr);
};
