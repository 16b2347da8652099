#pragma once

#include "reports/ChartWindow.h"

#include <QDate>

// Incoming and outgoing money per day of the month shown on the ledger tab.
class LedgerMonthChart : public ChartWindow
{
    Q_OBJECT

public:
    // The amounts as the ledger's day rows show them, row d - 1 for day d.
    LedgerMonthChart(Session& session, const QDate& month, const QStringList& incomingAmounts,
                     const QStringList& outgoingAmounts, QWidget* parent = nullptr);
};
