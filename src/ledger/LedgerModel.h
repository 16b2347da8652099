#pragma once

#include "ledger/LedgerFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class RegionalRules;
class WorkingSet;

enum class LedgerSide
{
    Incoming,
    Outgoing
};

// One day's entry on one side, as the day entry window takes and returns it. Day 1 is the month's first.
struct DayEntry
{
    int day = 1;
    LedgerSide side = LedgerSide::Incoming;
    QString description;
    QString amount;
    bool operator==(const DayEntry&) const = default;
};

// One side of the month as its rows and its total show it.
struct LedgerSideView
{
    QStringList descriptions; // one per day of the month
    QStringList amounts;
    QString total;      // the number text of the sum
    int unreadable = 0; // amounts in the rows that are not numbers, so not in the total
};

// The selected month as the tab, its printed page and its daily chart show it: only the days the month has.
struct LedgerMonthView
{
    int year = 0;
    int month = 0;
    QString title;          // "2008. YEAR 3. MONTH REPORT"
    QStringList dayNumbers; // "1" to the month's last day
    QStringList dayNames;   // "Monday" .. "SUNDAY"
    LedgerSideView incoming;
    LedgerSideView outgoing;
    QString difference; // the number text of incoming minus outgoing

    const LedgerSideView& side(LedgerSide which) const { return which == LedgerSide::Incoming ? incoming : outgoing; }
};

// The ledger's selected month over the working set: read once by reload(), shown as values, changed entry by
// entry. Every change is written to the working copy of DATA.MDF and saved into the data folder before the values
// change and changed() is emitted; a change the working copy refused leaves the values as they were (the working
// set has told the user). The values follow a change from the month as written, without reading the file again.
// Slots past the end of a short month are kept as read and written back unchanged.
class LedgerModel : public QObject
{
    Q_OBJECT

public:
    LedgerModel(WorkingSet& workingSet, const RegionalRules& rules, QObject* parent = nullptr);

    // Selects a month and reads it.
    void selectMonth(int year, int month);
    // Reads the selected month, the recorded months and the sums from the working copy. Writes nothing.
    void reload();

    int year() const { return m_year; }
    int month() const { return m_month; }
    int daysInMonth() const;
    QString marker() const { return LedgerFile::marker(m_year, m_month); }

    // All 31 slots of the month's block as read, including those past a short month's end.
    const MonthSlots& slots() const { return m_slots; }
    DayEntry entry(int day, LedgerSide side) const;
    // One entry per block of DATA.MDF, in file order ("2008 .YEAR 3. MONTH").
    const QStringList& recordedMonths() const { return m_read.recordedMonths; }
    bool isRecorded() const { return m_read.slots.has_value(); }
    // The sums of the month's amounts that read as numbers, and how many did not.
    double incoming() const { return m_read.incoming; }
    double outgoing() const { return m_read.outgoing; }
    double difference() const { return m_read.incoming - m_read.outgoing; }
    int unreadableIncoming() const { return m_read.unreadableIn; }
    int unreadableOutgoing() const { return m_read.unreadableOut; }
    // The months of the selected year as the monthly chart sums them.
    std::array<LedgerFile::MonthSums, 12> yearSums();
    // The values above as texts, for the windows that show them.
    LedgerMonthView view() const;

    // The changes; false when the working copy could not be rewritten. A day the month does not have is refused.
    bool setEntry(const DayEntry& entry);
    bool clearEntry(int day, LedgerSide side);
    // Writes the month as it is: a month not yet in the file gets its block and is recorded from then on.
    bool saveMonth();
    // Removes the month's block; a month not in the file leaves the file as it is.
    bool deleteMonth();

Q_SIGNALS:
    // The values were read or changed.
    void changed();

private:
    void read();
    bool writeMonth(const MonthSlots& slots);
    // After a rewrite of the working copy: into the data folder, and the values of what was written, or read
    // again when the working copy may hold something else.
    void saveAndShow(const std::function<void()>& showWritten);
    bool hasDay(int day) const { return day >= 1 && day <= daysInMonth(); }

    WorkingSet& m_workingSet;
    const RegionalRules& m_rules;
    int m_year = 0;
    int m_month = 0;
    LedgerFile::Month m_read;
    MonthSlots m_slots;
    // The working copy may no longer hold what the values say: it was not read, or the working set has had to
    // bring a working copy back from the data folder since.
    bool m_mayDiffer = true;
};
