#pragma once

#include "reports/ChartWindow.h"

// Incoming and outgoing money per month of the calendar's year, summed from DATA.MDF.
class LedgerYearChart : public ChartWindow
{
    Q_OBJECT

public:
    LedgerYearChart(Session& session, const QList<QByteArray>& ledgerRecords, int year, QWidget* parent = nullptr);
};
