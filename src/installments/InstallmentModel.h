#pragma once

#include "installments/InstallmentFile.h"
#include "store/RecordFile.h"

#include <QObject>

#include <functional>

class Clock;
class RegionalRules;
class WorkingSet;

// The purchases of TAKSIT.MDF as values: the records in file order and the table they give as of today. Read
// once by reload(); every change is made on the working copy by record, saved into the data folder at once, and
// announced by changed(). The values follow a change from the record written, without reading the file again: only
// the rows the change touched are computed anew, and the whole table when the day has turned since it was.
class InstallmentModel : public QObject
{
    Q_OBJECT

public:
    InstallmentModel(WorkingSet& workingSet, const RegionalRules& rules, const Clock& clock, QObject* parent = nullptr);

    // Reads the working copy again and computes the table as of today. Nothing is rewritten or saved (a working
    // copy removed from outside is still brought back by the working set, as at every read).
    void reload();
    // The values as of today, as reload() would give them, at the least cost: the file is read again only when the
    // working copy may hold something else than the values, the table computed anew only when the day has turned;
    // changed() only when something was done.
    void bringUpToToday();

    // The records as last read; none when the working copy could not be read.
    const QList<InstallmentRecord>& records() const { return m_records; }
    // Row n of the table is record n. When the working copy could not be read the table is empty and so are
    // its four total texts.
    const InstallmentTable& table() const { return m_table; }
    int count() const { return int(m_records.size()); }
    // Record 'row', or empty lines when there is none.
    InstallmentRecord record(int row) const { return m_records.value(row); }
    // Whether a purchase has exactly this description (the record's key).
    bool hasDescription(const QString& description) const;

    // The changes. Each one rewrites the working copy, saves the set into the data folder and shows the
    // purchases as changed; false, with the values as they were, when the working copy could not be rewritten (the
    // working set has told why) or when there is no such row. A save the data folder refuses is reported by
    // the working set and leaves the set behind; the change itself stands in the working copy.

    // Appends a purchase at the end of the file, on its bytes.
    bool add(const InstallmentRecord& purchase);
    // Replaces record 'row' in its place, whatever its description.
    bool edit(int row, const InstallmentRecord& purchase);
    // Removes record 'row'; the others keep their order.
    bool remove(int row);

Q_SIGNALS:
    // The values were read again or changed: after reload() and after every change.
    void changed();

private:
    void read();
    void computeTable();
    // A rewrite of the working copy, saved into the data folder; then the records follow the change, and the rows
    // it touched are computed as of the table's day.
    bool change(const std::function<bool()>& rewrite, const std::function<void()>& changeRecords,
                const std::function<void()>& changeRows);
    // A rewrite by record, on records that must be the ones the values hold.
    bool rewriteRecords(const std::function<void(QList<InstallmentRecord>&)>& change);
    InstallmentRow computeRow(int row, std::optional<InstallmentShare>* share) const;

    WorkingSet& m_workingSet;
    const RegionalRules& m_rules;
    const Clock& m_clock;
    RecordFile<InstallmentFile> m_file;
    QList<InstallmentRecord> m_records;
    InstallmentTable m_table;
    // What each row adds to the totals, and the day the table is computed for.
    InstallmentShares m_shares;
    QDate m_tableDay;
    // The working copy may no longer hold what the values say: it was not read, or the working set has had to
    // bring a working copy back from the data folder since.
    bool m_mayDiffer = true;
};
