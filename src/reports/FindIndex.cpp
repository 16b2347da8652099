/*
 * Gathers every record of the ledger, installment, statement and card tabs into one FindIndex.
 * Each record keeps the text it is searched by, folded once, and its amount, read once: in
 * hundredths for matching and as a number for the total. build fills the index in a fixed order,
 * and add keeps the record list and its parallel lists of folded text, hundredths, values and
 * unreadable flags at one entry each. search walks those lists in step and returns the matching
 * positions in that same order, with their sum and a count of unreadable amounts.
 */
#include "FindIndex.h"

#include "cards/CardModel.h"
#include "common/AmountText.h"
#include "installments/InstallmentModel.h"
#include "ledger/LedgerFile.h"
#include "ledger/LedgerModel.h"
#include "reports/SearchText.h"
#include "statements/StatementModel.h"
#include "store/WorkingSet.h"

#include <algorithm>
#include <cmath>

namespace {

// The card fields a search looks at: the secrets (cvv2 and the two passwords) are left out, so typing a few
// letters never points at the card whose password holds them.
constexpr int kSearchedCardFields[] = {0, 1, 2, 3, 4, 5, 7, 8, 10, 12, 13, 14, 15, 16, 17, 18};

// Reads every month block of the working copy's DATA content and adds one record for each
// non-empty side of each day. If there is no content, nothing is added.
void addLedger(FindIndex& index, WorkingSet& workingSet, const RegionalRules& rules)
{
    // Every month in one pass over the working copy, as the tab would show each; the tab's model keeps the month
    // the user looks at.
    const auto content = workingSet.content(DataFile::DATA);
    if (!content)
        return;
    const QMap<QString, LedgerFile::Month> read = LedgerFile::readAllContent(*content, rules);
    QList<std::pair<QDate, const MonthSlots*>> months;
    // The map runs in key (marker) order, not calendar order, so months are collected here with
    // their first day and sorted by date below.
    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        const auto month = LedgerFile::parseRecordedMonthEntry(LedgerFile::recordedMonthEntry(it.key()));
        // Only a block the tab finds under its own marker: the tab shows no other.
        if (!month || LedgerFile::marker(month->first, month->second) != it.key() || !it->slots)
            continue;
        // A year and month that make no real date, such as month 13, give an invalid QDate and are
        // dropped here.
        const QDate first(month->first, month->second, 1);
        if (first.isValid())
            months.append({first, &*it->slots});
    }
    std::sort(months.begin(), months.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [first, slots] : months) {
        // d is the 0-based day offset. It picks the day's slot, becomes the record's row and,
        // added to first, gives the date: d = 4 in March is March 5.
        for (int d = 0; d < first.daysInMonth(); ++d) {
            const QDate day = first.addDays(d);
            const QString date = rules.dateText(day);
            const DaySlot& slot = (*slots)[d];
            for (LedgerSide side : {LedgerSide::Incoming, LedgerSide::Outgoing}) {
                const bool in = side == LedgerSide::Incoming;
                const QString& description = in ? slot.inDescription : slot.outDescription;
                const QString& amount = in ? slot.inAmount : slot.outAmount;
                // A side with neither a description nor an amount is no entry, so an empty day
                // adds nothing. A side with only one of the two is still indexed.
                if (description.isEmpty() && amount.isEmpty())
                    continue;
                // Ledger entries are searched by description alone. Their amount is matched
                // through the hundredths that add works out.
                index.add({in ? FoundPlace::LedgerIncoming : FoundPlace::LedgerOutgoing, day, d,
                           date + (in ? QStringLiteral(" INCOMING") : QStringLiteral(" OUTGOING")), description,
                           amount},
                          {description});
            }
        }
    }
}

} // namespace

// The order of these steps is the order results are listed in: ledger months by date, then
// purchases, then statement lines to pay and then paid, then cards. Each keeps its own file order,
// and each record keeps its row for the main window.
FindIndex FindIndex::build(WorkingSet& workingSet, const RegionalRules& rules, const InstallmentModel& installments,
                           const StatementModel& statements, const CardModel& cards)
{
    FindIndex index(rules);
    addLedger(index, workingSet, rules);
    const QList<InstallmentRecord>& purchases = installments.records();
    for (int r = 0; r < purchases.size(); ++r) {
        const InstallmentRecord& p = purchases[r];
        // Purchases carry no date. total is the amount that is matched and summed.
        index.add({FoundPlace::Installment, {}, r, QStringLiteral("INSTALLMENT SHOPPING"), p.description, p.total},
                  {p.description});
    }
    for (const auto side : {StatementModel::Side::ToPay, StatementModel::Side::Paid}) {
        const bool toPay = side == StatementModel::Side::ToPay;
        const QList<StatementLine>& lines = statements.side(side).lines;
        for (int r = 0; r < lines.size(); ++r) {
            index.add({toPay ? FoundPlace::StatementToPay : FoundPlace::StatementPaid,
                       {},
                       r,
                       toPay ? QStringLiteral("EXTRACT RECORDS, TO PAY") : QStringLiteral("EXTRACT RECORDS, PAID"),
                       lines[r].description,
                       lines[r].amount},
                      {lines[r].description});
        }
    }
    const QList<CardRecord>& all = cards.cards();
    for (int r = 0; r < all.size(); ++r) {
        QStringList searched;
        for (int field : kSearchedCardFields)
            searched.append(all[r][field]);
        // A card has no amount, so it is found only by text, never adds to the sum and never
        // counts as unreadable. Its listed text is its field 0.
        index.add({FoundPlace::Card, {}, r, QStringLiteral("CARD INFORMATIONS"), all[r][0], QString()}, searched);
    }
    return index;
}

// Appends to all five lists at once, so position i in each one describes record i. search relies
// on the lists staying the same length.
void FindIndex::add(const FoundRecord& record, const QStringList& searched)
{
    m_records.append(record);
    // A line break stands between the texts, so a typed text never spans two fields.
    m_folded.append(SearchText::fold(searched.join(QLatin1Char('\n'))));
    const auto value = AmountText::read(record.amount, m_rules);
    // An amount that reads but is out of hundredths' range gets kNoAmount, so no typed amount can
    // match it. Its value still goes into m_values and so into the sum.
    m_hundredths.append(hundredths(record.amount).value_or(kNoAmount));
    m_values.append(value.value_or(0));
    // An empty amount is never counted as unreadable, whatever read returns for it.
    m_unreadable.append(!record.amount.isEmpty() && !value);
}

// Rounds rather than truncates, since value × 100 can land just below a whole number in floating
// point. The 1e15 bound keeps the product well inside qint64, and infinity or NaN give no amount.
// For example, "1500" and "1500,00" both become 150000 under rules with the decimal comma.
std::optional<qint64> FindIndex::hundredths(const QString& amount) const
{
    const auto value = AmountText::read(amount, m_rules);
    if (!value || !std::isfinite(*value) || std::abs(*value) > 1e15)
        return std::nullopt;
    return qRound64(*value * 100);
}

FindIndex::Result FindIndex::search(const QString& typed) const
{
    Result result;
    // Whitespace alone finds nothing. This is also how the window starts out with an empty list.
    if (typed.trimmed().isEmpty())
        return result;
    const QString folded = SearchText::fold(typed);
    // A typed amount, written as the amount boxes take it: digits grouped in threes or not.
    qint64 wanted = kNoAmount;
    // The trimmed text is checked as an amount box entry with this machine's separators. Only text
    // that passes is turned into hundredths, so a word such as "rent" leaves wanted at kNoAmount.
    const AmountText::EntryCheck check =
        AmountText::entryCheck(typed.trimmed(), AmountText::machineSeparator(m_rules), m_rules.groupSeparator());
    if (check.passed && !check.text.isEmpty())
        wanted = hundredths(check.text).value_or(kNoAmount);
    for (int i = 0; i < m_records.size(); ++i) {
        // The wanted != kNoAmount test keeps a search that is not an amount from matching every
        // record whose own hundredths are kNoAmount, such as cards. A record that matches by both
        // amount and text is listed once.
        if ((wanted != kNoAmount && m_hundredths[i] == wanted) || m_folded[i].contains(folded)) {
            result.indexes.append(i);
            result.sum += m_values[i];
            result.unreadable += m_unreadable[i] ? 1 : 0;
        }
    }
    return result;
}

// Formats the sum with the same regional rules the amounts were read with.
QString FindIndex::sumText(const Result& result) const
{
    return AmountText::numberText(result.sum, m_rules);
}
