#pragma once

#include "installments/InstallmentFile.h"
#include "ledger/LedgerFile.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

// What the three charts show, computed from the ledger's values, the installments and the calendar.
class ChartData
{
public:
    using InOut = LedgerFile::MonthSums;

    static const QStringList& monthNames(); // "JANUARY" .. "DECEMBER"

    // Incoming and outgoing sums of each month of a year, from the ledger's records; amounts count by their
    // leading-number value.
    static std::array<InOut, 12> monthly(const QList<QByteArray>& records, int year);
    // Day d (1..31) from entry d - 1 of the amount lists; days the month does not have give 0.
    static std::array<InOut, 31> daily(const QStringList& incomingAmounts, const QStringList& outgoingAmounts);

    struct ChartMonth
    {
        QString label;   // "2008 (MARCH)"
        QDate reference; // the first day of that month
    };
    // The current month and the eleven after it.
    static std::array<ChartMonth, 12> installmentMonths(const QDate& today);

    struct InstallmentTotals
    {
        double paid = 0;
        double left = 0;
        double monthly = 0;
    };
    // The installment table's totals as of each month's first day, by their leading-number value, as the
    // table shows them.
    static std::array<InstallmentTotals, 12> installmentTotals(const QList<InstallmentRecord>& purchases,
                                                               const std::array<ChartMonth, 12>& months,
                                                               const RegionalRules& rules);
};
