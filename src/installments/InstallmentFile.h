#pragma once

#include "platform/RegionalRules.h"
#include "store/DataFileSet.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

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
    static InstallmentTable compute(const QList<InstallmentRecord>& records, const QDate& reference,
                                    const RegionalRules& rules);

    // A fraction raised to the next whole number, unless the last whole digit is 9.
    static QString wholeNumberForm(const QString& numberText);
    // The start date plus a number of months; the last day of a shorter month.
    static QDate finishDate(const QDate& start, int months);
    static QString startDateLine(const QDate& date, const RegionalRules& rules);
};
