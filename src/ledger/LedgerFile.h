#pragma once

#include "platform/RegionalRules.h"

#include "store/DataFileSet.h"
#include <QByteArray>
#include <QList>
#include <QMap>

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// One day's two entries as stored: incoming description and amount, outgoing description and amount.
struct DaySlot
{
    QString inDescription;
    QString inAmount;
    QString outDescription;
    QString outAmount;
    bool operator==(const DaySlot&) const = default;
};

using MonthSlots = std::array<DaySlot, 31>;

// The month ledger DATA.MDF: after the password line, one block of 125 lines per month that was ever
// saved, in the order of first saving: the marker "TARIH<year><month>", then 31 day slots of four lines.
// Blocks are found by position only, so a description that reads like a marker is never taken for one.
class LedgerFile
{
public:
    static constexpr int kDays = 31;
    static constexpr int kSlotLines = 4;
    static constexpr int kBlockLines = RecordLines::ledgerMonth;
    static_assert(kBlockLines == 1 + kDays * kSlotLines);

    static QString marker(int year, int month);
    // "2008 .YEAR 3. MONTH" for a marker TARIH20083: year from characters 6 to 9, month from 10 on.
    static QString recordedMonthEntry(const QString& marker);
    // The year and month of a recorded-months entry; nothing when it holds no such numbers.
    static std::optional<std::pair<int, int>> parseRecordedMonthEntry(const QString& entry);

    struct Month
    {
        QStringList recordedMonths;      // one entry per block, in file order
        std::optional<MonthSlots> slots; // the selected month, when the file holds it
        // The selected month's sums; amounts that are not numbers count as 0.
        double incoming = 0;
        double outgoing = 0;
        // Amounts shown in the rows that are not numbers, so not in the sums.
        int unreadableIn = 0;
        int unreadableOut = 0;
    };
    // The month's sums and unreadable counts from its slots, as read() counts them; none without slots.
    static void sum(Month& month, const RegionalRules& rules);
    // The functions below work on the file's own bytes (the lines after the password line): only markers and
    // the month concerned are read as text, so a ledger of many years stays quick to save and read.

    // Reads the records for the month with this marker.
    static Month read(const QList<QByteArray>& records, const QString& marker, const RegionalRules& rules);

    // The records with the month's block written in its place, or appended when it is new. A block cut
    // short by the end of the file is completed with empty lines, so the blocks after it stay in step.
    static QList<QByteArray> save(const QList<QByteArray>& records, const QString& marker, const MonthSlots& slots);
    // The same read and save on a working copy's whole content, password line included, without taking it
    // apart: the quick way for a ledger of many years. They give what read() and save() give.
    static Month readContent(const QByteArray& content, const QString& marker, const RegionalRules& rules);
    static QByteArray saveContent(const QByteArray& content, const QString& marker, const MonthSlots& slots);
    // Every month of a working copy's content by its marker, each as readContent() gives it (the first block with
    // that marker), in one pass: for what looks over all the years at once. Recorded-months lists are left empty.
    static QMap<QString, Month> readAllContent(const QByteArray& content, const RegionalRules& rules);

    // The records without the month's block.
    static QList<QByteArray> remove(const QList<QByteArray>& records, const QString& marker);
    // The recorded-months entries of the records' blocks, in file order, as read() gives them.
    static QStringList recordedMonths(const QList<QByteArray>& records);

    // A month's incoming and outgoing money as the charts draw it: every amount by its leading-number value.
    struct MonthSums
    {
        double incoming = 0;
        double outgoing = 0;
    };
    // The sums of the months of a year, January first; a month without a block gives 0.
    static std::array<MonthSums, 12> yearSums(const QList<QByteArray>& records, int year);
    // The same from a working copy's whole content, reading only the blocks of that year as text.
    static std::array<MonthSums, 12> yearSumsContent(const QByteArray& content, int year);
};
