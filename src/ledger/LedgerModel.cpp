#include "LedgerModel.h"

#include "common/AmountText.h"
#include "store/WorkingSet.h"

#include <QDate>

namespace {

QString dayName(const QDate& date)
{
    static const char* const names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "SUNDAY"};
    return QString::fromLatin1(names[date.dayOfWeek() - 1]);
}

QString& descriptionOf(DaySlot& slot, LedgerSide side)
{
    return side == LedgerSide::Incoming ? slot.inDescription : slot.outDescription;
}

QString& amountOf(DaySlot& slot, LedgerSide side)
{
    return side == LedgerSide::Incoming ? slot.inAmount : slot.outAmount;
}

} // namespace

LedgerModel::LedgerModel(WorkingSet& workingSet, const RegionalRules& rules, QObject* parent)
    : QObject(parent), m_workingSet(workingSet), m_rules(rules)
{}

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

void LedgerModel::read()
{
    LedgerFile::Month month;
    if (const auto content = m_workingSet.content(DataFile::DATA))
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

DayEntry LedgerModel::entry(int day, LedgerSide side) const
{
    if (day < 1 || day > LedgerFile::kDays)
        return {day, side, {}, {}};
    DaySlot slot = m_slots[day - 1];
    return {day, side, descriptionOf(slot, side), amountOf(slot, side)};
}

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

bool LedgerModel::deleteMonth()
{
    const QString month = marker();
    if (!m_workingSet.rewriteRecordBytes(
            DataFile::DATA, [&](const QList<QByteArray>& records) { return LedgerFile::remove(records, month); }))
        return false;
    saveAndRead();
    return true;
}

bool LedgerModel::writeMonth(const MonthSlots& slots)
{
    const QString month = marker();
    if (!m_workingSet.rewriteContent(
            DataFile::DATA, [&](const QByteArray& content) { return LedgerFile::saveContent(content, month, slots); }))
        return false;
    saveAndRead();
    return true;
}

void LedgerModel::saveAndRead()
{
    // A data folder that refuses the save is the working set's to tell; the working copy holds the change.
    m_workingSet.save();
    read();
    Q_EMIT changed();
}
