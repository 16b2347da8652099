#pragma once

#include "exchange/ExportSource.h"
#include "exchange/QifWriter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One table of an export: its header and rows of text.
struct ExportTable
{
    QStringList header;
    QList<QStringList> rows;
};

// The data files' records turned into the tables and accounts an export writes. Dates are YYYY-MM-DD; amounts
// keep the set's decimal separator, with two decimals when they have cents, so a spreadsheet of that locale reads
// them as numbers. An amount that is not a number is written as it stands, and so left out of a spreadsheet's sum
// just as the tab leaves it out of its total.
class ExportTables
{
public:
    // One row per entry, in date order, incoming before outgoing on a day: all months, or those of one year. Days a
    // month does not have hold nothing the tab shows, and are not exported.
    static ExportTable ledger(const ExportSource& source, std::optional<int> year = std::nullopt);
    // The purchases with the columns the tab computes for today.
    static ExportTable installments(const ExportSource& source);
    // The lines to pay, then the lines paid, with a column saying which.
    static ExportTable statements(const ExportSource& source);
    // Every card with its nineteen fields, numbers and passwords included.
    static ExportTable cards(const ExportSource& source);

    // The years the ledger holds months of, in order.
    static QList<int> ledgerYears(const ExportSource& source);

    // The ledger's entries as a cash account: money in positive, money out negative, on its day. An entry whose
    // amount is not a number cannot be a transaction and is counted in 'leftOut'; one without an amount is 0.
    static QList<QifTransaction> ledgerTransactions(const ExportSource& source, std::optional<int> year, int* leftOut);
    // The statement lines as charges of a card account. They carry no date, so they stand on the day of the
    // export; the paid ones are marked cleared.
    static QList<QifTransaction> statementTransactions(const ExportSource& source, int* leftOut);

    // An amount as the tables write it.
    static QString amountCell(const QString& stored, const RegionalRules& rules);
};
