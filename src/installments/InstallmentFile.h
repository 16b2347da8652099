#pragma once

#include "platform/RegionalRules.h"
#include "store/DataFileSet.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One purchase of TAKSIT.MDF, four lines as stored.
struct InstallmentRecord
{
    QString description;
    QString startDate; // the machine's short date followed by one blank
    QString total;     // an Amount
    QString count;     // the number of installments as typed
    bool operator==(const InstallmentRecord&) const = default;
};

// One row of the installment table: the stored lines and what they give as of a reference date.
struct InstallmentRow
{
    QString number; // "3", or "3 xxx" once finished
    QString description;
    QString startDate;
    QString finishDate;
    QString count;
    QString total;
    QString paidCount;
    QString paidAmount;
    QString leftCount;
    QString leftAmount;
    QString monthly;
    QString status; // "ALIVE" or "DEAD"
    bool operator==(const InstallmentRow&) const = default;
};

// The four totals as numbers: the sums before their whole-number form.
struct InstallmentSums
{
    double total = 0;
    double left = 0;
    double monthly = 0;
    double paid = 0;
    bool operator==(const InstallmentSums&) const = default;
};

// What one purchase adds to the table's totals, before they are summed.
struct InstallmentShare
{
    double total = 0;
    double left = 0;
    double monthly = 0;
    bool operator==(const InstallmentShare&) const = default;
};

// What each row of a table adds to its totals, in row order; nothing for a purchase that cannot be read.
using InstallmentShares = QList<std::optional<InstallmentShare>>;

struct InstallmentTable
{
    QList<InstallmentRow> rows;
    // The totals as the tab shows them, in their whole-number form.
    QString totalAmount;   // Text1
    QString leftAmount;    // Text2
    QString monthlyAmount; // Text3
    QString paidAmount;    // Text4
    InstallmentSums sums;
    // Purchases whose total, count or start date cannot be read: shown, but in none of the totals.
    int unreadable = 0;
};

// The installment file and the table computed from it.
class InstallmentFile
{
public:
    using Record = InstallmentRecord;
    static constexpr int kRecordLines = RecordLines::purchase;

    // The records after the password line; a last record cut short gets empty lines.
    static QList<InstallmentRecord> parse(const QStringList& records);
    static QStringList lines(const QList<InstallmentRecord>& records);

    // The table as of 'reference'. A purchase whose start date, total or number of installments cannot be
    // read shows its stored lines, leaves the computed columns empty and adds nothing to the totals.
    // What each row adds to the totals goes into 'shares' when given.
    static InstallmentTable compute(const QList<InstallmentRecord>& records, const QDate& reference,
                                    const RegionalRules& rules, InstallmentShares* shares = nullptr);
    // Row 'number' (the first is 1) of the table as of 'reference', as compute() gives it, and what it adds to
    // the totals.
    static InstallmentRow computeRow(const InstallmentRecord& record, int number, const QDate& reference,
                                     const RegionalRules& rules, std::optional<InstallmentShare>* share);
    // The totals of a table whose rows add 'shares': summed in row order as compute() sums them, their texts and
    // the count of purchases that cannot be read.
    static void computeTotals(InstallmentTable& table, const InstallmentShares& shares, const RegionalRules& rules);
    // The number column: "3", or "3 xxx" once the purchase is finished.
    static QString rowNumber(int number, bool finished);

    // The sums of the table as of each of 'references', as compute() gives them for each, in one pass over the
    // purchases: for a chart of the months ahead, which needs the totals and none of the rows.
    static std::vector<InstallmentSums> sumsByMonth(const QList<InstallmentRecord>& records,
                                                    const QList<QDate>& references, const RegionalRules& rules);

    // A fraction raised to the next whole number, unless the last whole digit is 9.
    static QString wholeNumberForm(const QString& numberText);
    // The start date plus a number of months; the last day of a shorter month.
    static QDate finishDate(const QDate& start, int months);
    static QString startDateLine(const QDate& date, const RegionalRules& rules);
};
