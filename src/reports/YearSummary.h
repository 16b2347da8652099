#pragma once

#include "installments/InstallmentFile.h"
#include "platform/RegionalRules.h"

#include <QList>
#include <QStringList>

#include <array>

class WorkingSet;

// A year of the ledger month by month: the incoming and outgoing totals as the ledger tab adds them, their
// difference, and the installments due each month as the installment chart shows them. It only reads.
class YearSummary
{
public:
    struct Month
    {
        double incoming = 0;
        double outgoing = 0;
        double installments = 0;
    };

    YearSummary(const RegionalRules& rules, int year) : m_rules(rules), m_year(year) {}

    // The year's months read through a ledger model of its own, so the tab's month stays as it is.
    static YearSummary compute(WorkingSet& workingSet, const RegionalRules& rules, int year,
                               const QList<InstallmentRecord>& purchases);

    int year() const { return m_year; }
    const std::array<Month, 12>& months() const { return m_months; }
    // Amounts of the year's ledger that are not numbers, so in no total.
    int unreadable() const { return m_unreadable; }

    Month total() const;
    // The total over the twelve months.
    Month average() const;

    // The table as texts: the header, then a row for each month, the year's total and the monthly average.
    QStringList header() const;
    QList<QStringList> rows() const;
    // The same rows for a spreadsheet: the months as YYYY-MM, so it sorts and reads them as dates.
    QList<QStringList> csvRows() const;
    QString title() const;

private:
    QStringList row(const QString& name, const Month& month, bool cut) const;

    RegionalRules m_rules;
    int m_year;
    std::array<Month, 12> m_months{};
    int m_unreadable = 0;
};
