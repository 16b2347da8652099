/*
 * Keeps the selected month of the ledger in memory over the working set's DATA content. read()
 * parses the month's block through LedgerFile, and each change builds a new set of slots, has the
 * working set rewrite the content with them, saves, then either takes the written slots as the
 * values or reads again. m_mayDiffer decides between those two paths: it is set when nothing could
 * be read, when a text would not stay one line, or when the working set signals a problem.
 * changed() follows every read and every successful write.
 */
#include "LedgerModel.h"

#include "common/AmountText.h"
#include "platform/CodePage.h"
#include "store/WorkingSet.h"

#include <QDate>

namespace {

// dayOfWeek runs from 1 for Monday to 7 for Sunday, so subtracting one indexes the seven names as
// 0 to 6.
QString dayName(const QDate& date)
{
    static const char* const names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "SUNDAY"};
    return QString::fromLatin1(names[date.dayOfWeek() - 1]);
}

// Both helpers return a reference into the slot, so the same call serves for reading one side's
// field and for assigning it.
QString& descriptionOf(DaySlot& slot, LedgerSide side)
{
    return side == LedgerSide::Incoming ? slot.inDescription : slot.outDescription;
}

QString& amountOf(DaySlot& slot, LedgerSide side)
{
    return side == LedgerSide::Incoming ? slot.inAmount : slot.outAmount;
}

// The slots as the working copy gives them back once written; nothing when a text would not stay one line.
std::optional<MonthSlots> storedSlots(const MonthSlots& slots)
{
    // One text anywhere that CodePage::storedLine refuses makes the whole month nullopt, not only
    // that day.
    MonthSlots stored;
    for (std::size_t d = 0; d < slots.size(); ++d) {
        const DaySlot& s = slots[d];
        const auto in = CodePage::storedLine(s.inDescription);
        const auto inAmount = CodePage::storedLine(s.inAmount);
        const auto out = CodePage::storedLine(s.outDescription);
        const auto outAmount = CodePage::storedLine(s.outAmount);
        if (!in || !inAmount || !out || !outAmount)
            return std::nullopt;
        stored[d] = {*in, *inAmount, *out, *outAmount};
    }
    return stored;
}

} // namespace

LedgerModel::LedgerModel(WorkingSet& workingSet, const RegionalRules& rules, QObject* parent)
    : QObject(parent), m_workingSet(workingSet), m_rules(rules)
{
    // Whatever the working set has to report may come with a working copy brought back from the data folder.
    connect(&m_workingSet, &WorkingSet::problem, this, [this] { m_mayDiffer = true; });
}

// Before selectMonth both fields are 0, and year 0 makes QDate invalid, so this gives 0 and hasDay
// refuses every day; for 2008 and 2 it gives 29.
int LedgerModel::daysInMonth() const
{
    const QDate first(m_year, m_month, 1);
    return first.isValid() ? first.daysInMonth() : 0;
}

void LedgerModel::selectMonth(int year, int month)
{
    m_year = year;
    m_month = month;
    reload();
}

void LedgerModel::reload()
{
    read();
    Q_EMIT changed();
}

// Only a read that gets content clears m_mayDiffer; with no content the slots stay empty and
// m_read stays a default Month, so isRecorded() is false.
void LedgerModel::read()
{
    LedgerFile::Month month;
    const auto content = m_workingSet.content(DataFile::DATA);
    m_mayDiffer = !content;
    if (content)
        month = LedgerFile::readContent(*content, marker(), m_rules);
    m_slots = month.slots.value_or(MonthSlots{});
    m_read = std::move(month);
}

std::array<LedgerFile::MonthSums, 12> LedgerModel::yearSums()
{
    // Only the monthly chart needs the whole year, so it is summed when asked rather than at every read.
    const auto content = m_workingSet.content(DataFile::DATA);
    return content ? LedgerFile::yearSumsContent(*content, m_year) : std::array<LedgerFile::MonthSums, 12>{};
}

// Any day up to LedgerFile::kDays is accepted, not only the month's days, so slots past a short
// month's end can still be read; the slot is copied because the helpers take it non-const.
DayEntry LedgerModel::entry(int day, LedgerSide side) const
{
    if (day < 1 || day > LedgerFile::kDays)
        return {day, side, {}, {}};
    DaySlot slot = m_slots[day - 1];
    return {day, side, descriptionOf(slot, side), amountOf(slot, side)};
}

// Rows are built only for daysInMonth() days, so March 2008 gives 31 entries per list and an
// invalid month gives none.
LedgerMonthView LedgerModel::view() const
{
    LedgerMonthView v;
    v.year = m_year;
    v.month = m_month;
    v.title = QStringLiteral("%1. YEAR %2. MONTH REPORT").arg(m_year).arg(m_month);
    const int days = daysInMonth();
    for (int d = 1; d <= days; ++d) {
        const DaySlot& slot = m_slots[d - 1];
        v.dayNumbers.append(QString::number(d));
        v.dayNames.append(dayName(QDate(m_year, m_month, d)));
        v.incoming.descriptions.append(slot.inDescription);
        v.incoming.amounts.append(slot.inAmount);
        v.outgoing.descriptions.append(slot.outDescription);
        v.outgoing.amounts.append(slot.outAmount);
    }
    v.incoming.total = AmountText::numberText(incoming(), m_rules);
    v.incoming.unreadable = unreadableIncoming();
    v.outgoing.total = AmountText::numberText(outgoing(), m_rules);
    v.outgoing.unreadable = unreadableOutgoing();
    v.difference = AmountText::numberText(difference(), m_rules);
    return v;
}

// A copy is changed, so a refused rewrite leaves m_slots as it was.
bool LedgerModel::setEntry(const DayEntry& entry)
{
    if (!hasDay(entry.day))
        return false;
    MonthSlots slots = m_slots;
    descriptionOf(slots[entry.day - 1], entry.side) = entry.description;
    amountOf(slots[entry.day - 1], entry.side) = entry.amount;
    return writeMonth(slots);
}

bool LedgerModel::clearEntry(int day, LedgerSide side)
{
    return setEntry({day, side, {}, {}});
}

bool LedgerModel::saveMonth()
{
    return writeMonth(m_slots);
}

// The callback both filters the records and collects the months left in them, so the list shown
// afterwards comes from the records written rather than from a new read.
bool LedgerModel::deleteMonth()
{
    const QString month = marker();
    QStringList remaining;
    if (!m_workingSet.rewriteRecordBytes(DataFile::DATA, [&](const QList<QByteArray>& records) {
            QList<QByteArray> kept = LedgerFile::remove(records, month);
            remaining = LedgerFile::recordedMonths(kept);
            return kept;
        }))
        return false;
    saveAndShow([&] {
        m_read = LedgerFile::Month();
        m_read.recordedMonths = remaining;
        m_slots = MonthSlots{};
    });
    return true;
}

bool LedgerModel::writeMonth(const MonthSlots& slots)
{
    const QString month = marker();
    if (!m_workingSet.rewriteContent(
            DataFile::DATA, [&](const QByteArray& content) { return LedgerFile::saveContent(content, month, slots); }))
        return false;
    // When stored is empty, m_mayDiffer becomes true, so saveAndShow reads instead of running the
    // lambda that dereferences stored.
    const std::optional<MonthSlots> stored = storedSlots(slots);
    if (!stored)
        m_mayDiffer = true; // a line break has shifted the lines after it
    saveAndShow([&] {
        // The block was written in its place, or appended as the last recorded month.
        if (!m_read.slots)
            m_read.recordedMonths.append(LedgerFile::recordedMonthEntry(month));
        m_read.slots = *stored;
        LedgerFile::sum(m_read, m_rules);
        m_slots = *stored;
    });
    return true;
}

// m_mayDiffer is tested only after save(), so a problem signalled during the save also leads to a
// fresh read instead of the written values.
void LedgerModel::saveAndShow(const std::function<void()>& showWritten)
{
    // A data folder that refuses the save is the working set's to tell; the working copy holds the change.
    m_workingSet.save();
    if (m_mayDiffer)
        read();
    else
        showWritten();
    Q_EMIT changed();
}
