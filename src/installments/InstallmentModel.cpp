/*
 * Keeps the purchase records, their table, each row's share and the day the table was computed in
 * step with the working copy of TAKSIT. reload() and read() take everything from the working copy,
 * and bringUpToToday() does only what the day or m_mayDiffer calls for. Each add, edit or remove
 * goes through change(): rewrite, save, then either read again when m_mayDiffer is set or patch
 * the records and rows in place. m_mayDiffer is raised by a problem from the working set, a failed
 * read, a record count that differs from the file, or a line that would not stay one line.
 */
#include "InstallmentModel.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/RegionalRules.h"
#include "store/LineFile.h"
#include "store/WorkingSet.h"

namespace {

// The purchase as the working copy gives it back once written; nothing when a line would not stay one line.
std::optional<InstallmentRecord> storedRecord(const InstallmentRecord& record)
{
    // A record can be held as it will be stored only if all four of its lines can.
    const auto description = CodePage::storedLine(record.description);
    const auto startDate = CodePage::storedLine(record.startDate);
    const auto total = CodePage::storedLine(record.total);
    const auto count = CodePage::storedLine(record.count);
    if (!description || !startDate || !total || !count)
        return std::nullopt;
    return InstallmentRecord{*description, *startDate, *total, *count};
}

} // namespace

InstallmentModel::InstallmentModel(WorkingSet& workingSet, const RegionalRules& rules, const Clock& clock,
                                   QObject* parent)
    : QObject(parent), m_workingSet(workingSet), m_rules(rules), m_clock(clock), m_file(workingSet, DataFile::TAKSIT)
{
    // Whatever the working set has to report may come with a working copy brought back from the data folder.
    connect(&m_workingSet, &WorkingSet::problem, this, [this] { m_mayDiffer = true; });
}

void InstallmentModel::reload()
{
    read();
    Q_EMIT changed();
}

void InstallmentModel::bringUpToToday()
{
    // A pending re-read comes first, since it recomputes the table as of today anyway.
    if (m_mayDiffer) {
        reload();
    } else if (m_clock.today() != m_tableDay) {
        computeTable();
        Q_EMIT changed();
    }
}

void InstallmentModel::read()
{
    const auto lines = m_workingSet.records(DataFile::TAKSIT);
    // A failed read empties the values and leaves the flag raised, so the next call tries to read
    // again.
    m_mayDiffer = !lines;
    if (!lines) {
        m_records.clear();
        m_shares.clear();
        m_table = InstallmentTable();
        return;
    }
    m_records = InstallmentFile::parse(*lines);
    // computeTable() also records the table's day.
    computeTable();
}

void InstallmentModel::computeTable()
{
    m_tableDay = m_clock.today();
    // The shares are filled in row order for later computeTotals() calls on patched rows.
    m_table = InstallmentFile::compute(m_records, m_tableDay, m_rules, &m_shares);
}

InstallmentRow InstallmentModel::computeRow(int row, std::optional<InstallmentShare>* share) const
{
    // Rows are computed as of the table's day. change() patches rows only when that day is still
    // today.
    return InstallmentFile::computeRow(m_records[row], row + 1, m_tableDay, m_rules, share);
}

bool InstallmentModel::hasDescription(const QString& description) const
{
    for (const InstallmentRecord& r : m_records) {
        if (r.description == description)
            return true;
    }
    return false;
}

bool InstallmentModel::change(const std::function<bool()>& rewrite, const std::function<void()>& changeRecords,
                              const std::function<void()>& changeRows)
{
    // A failed rewrite saves nothing, changes no value and emits no changed().
    if (!rewrite())
        return false;
    // A refusal of the data folder is the working set's to report; the working copy holds the change either way.
    m_workingSet.save();
    // When the values may differ from the working copy, it is read whole instead of patched. This
    // also keeps changeRecords() from using a stored record that does not exist.
    if (m_mayDiffer) {
        read();
    } else {
        changeRecords();
        // A table of another day is computed whole, as a reading today computes it.
        if (m_clock.today() == m_tableDay) {
            changeRows();
            // The totals are summed again from every share, including those of the patched rows.
            InstallmentFile::computeTotals(m_table, m_shares, m_rules);
        } else {
            computeTable();
        }
    }
    Q_EMIT changed();
    return true;
}

bool InstallmentModel::rewriteRecords(const std::function<void(QList<InstallmentRecord>&)>& change)
{
    return m_file.rewrite([&](QList<InstallmentRecord> records) {
        // A different record count means the working copy does not hold the records the values
        // hold. The change is still made by index, and the flag makes change() read the file
        // afterwards.
        if (records.size() != m_records.size())
            m_mayDiffer = true;
        change(records);
        return records;
    });
}

bool InstallmentModel::add(const InstallmentRecord& purchase)
{
    // The purchase is encoded once, before the rewrite, and appended to the file's bytes as one
    // record of the size TAKSIT uses.
    const QList<QByteArray> lines = CodePage::encodeLines(InstallmentFile::lines({purchase}));
    const int size = DataFileSet::recordLines(DataFile::TAKSIT);
    const std::optional<InstallmentRecord> stored = storedRecord(purchase);
    return change(
        [&] {
            // Without a stored form, the flag makes change() read the file, so *stored is never
            // used when it is empty.
            if (!stored)
                m_mayDiffer = true; // a line break makes more lines than a purchase has
            return m_workingSet.rewriteContent(DataFile::TAKSIT, [&](const QByteArray& current) {
                return LineFile::appendRecord(current, lines, size);
            });
        },
        [&] { m_records.append(*stored); },
        [&] {
            std::optional<InstallmentShare> share;
            // The record was appended just before, so its row is the last index.
            m_table.rows.append(computeRow(int(m_records.size()) - 1, &share));
            m_shares.append(share);
        });
}

bool InstallmentModel::edit(int row, const InstallmentRecord& purchase)
{
    // An out-of-range row is refused before anything is written.
    if (row < 0 || row >= count())
        return false;
    const std::optional<InstallmentRecord> stored = storedRecord(purchase);
    return change(
        [&] {
            if (!stored)
                m_mayDiffer = true;
            return rewriteRecords([&](QList<InstallmentRecord>& records) {
                // The file gets the purchase as given, while m_records gets its stored form.
                if (row < records.size())
                    records[row] = purchase;
            });
        },
        [&] { m_records[row] = *stored; }, [&] { m_table.rows[row] = computeRow(row, &m_shares[row]); });
}

bool InstallmentModel::remove(int row)
{
    if (row < 0 || row >= count())
        return false;
    return change(
        [&] {
            return rewriteRecords([&](QList<InstallmentRecord>& records) {
                if (row < records.size())
                    records.removeAt(row);
            });
        },
        [&] { m_records.removeAt(row); },
        [&] {
            m_table.rows.removeAt(row);
            m_shares.removeAt(row);
            // The rows after it move up a number.
            for (qsizetype r = row; r < m_table.rows.size(); ++r) {
                InstallmentRow& moved = m_table.rows[r];
                // The finished mark is read back from the status text, so DEAD rows keep " xxx"
                // under their new number.
                moved.number = InstallmentFile::rowNumber(int(r) + 1, moved.status == QLatin1String("DEAD"));
            }
        });
}
