/*
 * Turns rows read from a bank file into a plan, then commits that plan as one change of the
 * working set. plan works out each row's place, its stored description and amount text, and
 * whether it meets something already there, using the ledger's content or the statement lines.
 * Colliding rows start unticked. After the user's choices, commit either builds new ledger content
 * with applyToLedger, which folds every row of a day and side into that slot's single entry, or
 * appends one to-pay record per included row. Both go through WorkingSet::changeTogether.
 */
#include "ImportPlan.h"

#include "common/AmountText.h"
#include "ledger/LedgerFile.h"
#include "platform/CodePage.h"
#include "statements/Statements.h"
#include "store/LineFile.h"
#include "store/WorkingSet.h"

#include <QMap>

#include <cmath>

namespace {

QString dayText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

bool incoming(const ImportRow& row)
{
    return row.cents >= 0;
}

// A description as a record can hold it: one line, in the data files' code page, not too long.
QString storedDescription(const QString& text, QString* note)
{
    // Tabs become blanks, and filterLineText drops characters the code page cannot hold.
    QString one = text;
    one.replace(u'\t', u' ');
    QString stored = CodePage::filterLineText(one).trimmed();
    // A result shorter than the trimmed input is taken as dropped characters.
    if (stored.size() != one.trimmed().size())
        *note = QStringLiteral("characters the data files cannot hold were left out");
    // The cut comes after filtering, so the limit counts stored characters; when both notes apply
    // they are joined by "; ".
    if (stored.size() > ImportPlan::kDescriptionLength) {
        stored.truncate(ImportPlan::kDescriptionLength);
        const QString cut = QStringLiteral("description cut to %1 characters").arg(ImportPlan::kDescriptionLength);
        *note = note->isEmpty() ? cut : *note + QStringLiteral("; ") + cut;
    }
    return stored;
}

void addNote(PlannedRow& row, const QString& note)
{
    // Notes pile up, for example "description cut to 255 characters; already on that day".
    row.note = row.note.isEmpty() ? note : row.note + QStringLiteral("; ") + note;
}

std::optional<qint64> centsOf(const QString& amount, const RegionalRules& rules)
{
    // A blank amount, as in an empty day side, counts as zero cents, so joining onto an empty side
    // starts from 0.
    if (amount.trimmed().isEmpty())
        return 0;
    const auto value = AmountText::read(amount, rules);
    if (!value)
        return std::nullopt;
    // Rounded to the nearest cent; for example, 12.5 gives 1250.
    return std::llround(*value * 100.0);
}

// Keys a map by date, then side, with outgoing (false) before incoming, so iteration walks the
// days in date order.
struct DayKey
{
    QDate date;
    bool in = true;
    bool operator<(const DayKey& o) const { return date != o.date ? date < o.date : in < o.in; }
};

} // namespace

QString ImportPlan::amountText(qint64 cents, const RegionalRules& rules)
{
    // The sign is dropped because the day's side carries the direction. For example, -123405 cents
    // with ',' gives "1234,05", and 120000 gives "1200" with no fraction.
    const qint64 value = std::abs(cents);
    QString text = QString::number(value / 100);
    if (value % 100 != 0)
        text += rules.decimalSeparator() + QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0'));
    return text.size() > kAmountLength ? QString() : text;
}

QList<PlannedRow> ImportPlan::plan(const QList<ImportRow>& rows, ImportTarget target, const QByteArray& ledgerContent,
                                   const QList<StatementLine>& toPay, const QList<StatementLine>& paid,
                                   const RegionalRules& rules)
{
    QList<PlannedRow> out;
    // Each month's slots are read once per plan. A month without slots is cached as empty, and its
    // rows get no collision check.
    QMap<QString, std::optional<MonthSlots>> months;
    // Counted before the main loop, so every row can tell how many others share its day and side.
    QMap<DayKey, int> perDay;
    for (const ImportRow& row : rows) {
        if (target == ImportTarget::Ledger)
            ++perDay[DayKey{row.date, incoming(row)}];
    }
    for (const ImportRow& row : rows) {
        PlannedRow p;
        p.row = row;
        p.description = storedDescription(row.description, &p.note);
        p.amount = amountText(row.cents, rules);
        // An empty text means the amount is longer than kAmountLength; such a row can never be
        // stored, ticked or not.
        if (p.amount.isEmpty()) {
            p.importable = p.include = false;
            addNote(p, QStringLiteral("the amount is longer than %1 characters").arg(kAmountLength));
        }
        if (target == ImportTarget::Statements) {
            p.where = QStringLiteral("to pay");
            // A line matches only when both the description and the amount text equal an existing
            // to-pay or paid line.
            const StatementLine line{p.description, p.amount};
            if (p.description.isEmpty()) {
                p.importable = p.include = false;
                addNote(p, QStringLiteral("a statement line needs a description"));
            } else if (toPay.contains(line) || paid.contains(line)) {
                p.collides = true;
                addNote(p, QStringLiteral("already among the statement lines"));
            } else if (row.cents > 0) {
                p.collides = true;
                addNote(p, QStringLiteral("money in (a payment or refund), not a line to pay"));
            }
        } else {
            const bool in = incoming(row);
            p.where = dayText(row.date) + (in ? QStringLiteral(" incoming") : QStringLiteral(" outgoing"));
            const QString marker = LedgerFile::marker(row.date.year(), row.date.month());
            if (!months.contains(marker))
                months.insert(marker, LedgerFile::readContent(ledgerContent, marker, rules).slots);
            if (const auto& slots = months.value(marker)) {
                // Days index the month's slots from 0; day 3 is slot 2.
                const DaySlot& slot = (*slots)[row.date.day() - 1];
                const QString& description = in ? slot.inDescription : slot.outDescription;
                const QString& amount = in ? slot.inAmount : slot.outAmount;
                // The same description and amount on that side are read as the row already being
                // there.
                if (description == p.description && amount == p.amount) {
                    p.collides = true;
                    addNote(p, QStringLiteral("already on that day"));
                } else if (!description.isEmpty() || !amount.isEmpty()) {
                    p.collides = true;
                    // An entry whose amount cannot be read cannot be summed, so the row is made
                    // unimportable, matching the refusal in applyToLedger.
                    if (!centsOf(amount, rules)) {
                        p.importable = false;
                        addNote(p, QStringLiteral("the day holds an entry whose amount cannot be read"));
                    } else {
                        addNote(p, QStringLiteral("the day holds another entry; ticked, the two are joined"));
                    }
                }
            }
            // The count includes this row; three rows on one day and side give "joined with the
            // other 2".
            const int sharing = perDay.value(DayKey{row.date, in});
            if (sharing > 1)
                addNote(p, QStringLiteral("joined with the other %1 of that day into one entry").arg(sharing - 1));
        }
        // Any collision starts the row unticked, whatever its cause.
        if (p.collides)
            p.include = false;
        out.append(p);
    }
    return out;
}

std::optional<QByteArray> ImportPlan::applyToLedger(const QByteArray& content, const QList<PlannedRow>& rows,
                                                    const RegionalRules& rules, QString* error)
{
    // The included rows of each day and side, in file order.
    QMap<DayKey, QList<const PlannedRow*>> days;
    for (const PlannedRow& p : rows) {
        // Only rows both ticked and importable are applied.
        if (p.include && p.importable)
            days[DayKey{p.row.date, incoming(p.row)}].append(&p);
    }
    QMap<QString, MonthSlots> months;
    QStringList order;
    QByteArray result = content;
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        const QDate date = it.key().date;
        const QString marker = LedgerFile::marker(date.year(), date.month());
        if (!months.contains(marker)) {
            // A month that gives no slots starts from empty ones; order remembers the months in
            // the order first met, for saving.
            months.insert(marker, LedgerFile::readContent(content, marker, rules).slots.value_or(MonthSlots()));
            order.append(marker);
        }
        // These references point into months, so the edits stay there until the save loop below.
        DaySlot& slot = months[marker][date.day() - 1];
        QString& description = it.key().in ? slot.inDescription : slot.outDescription;
        QString& amount = it.key().in ? slot.inAmount : slot.outAmount;
        QStringList parts;
        // The existing description comes first, then the rows in file order, for example "Rent +
        // Water".
        if (!description.isEmpty())
            parts.append(description);
        const auto existing = centsOf(amount, rules);
        // An unreadable existing amount stops the whole import, and nothing is changed.
        if (!existing) {
            *error = QStringLiteral("The entry of %1 has an amount that cannot be read.").arg(dayText(date));
            return std::nullopt;
        }
        qint64 sum = *existing;
        bool tooLarge = false;
        for (const PlannedRow* p : it.value()) {
            if (!p->description.isEmpty())
                parts.append(p->description);
            // Absolute values are added because the side gives the direction; existing "10,50"
            // with rows of -2000 and -350 sums to 3400, that is "34".
            sum += std::abs(p->row.cents);
            // Every amount read is below 10^17 cents, so the sum is checked before it could overflow.
            tooLarge = tooLarge || sum >= kMaxCents;
        }
        // A sum that reached kMaxCents, or whose text is longer than kAmountLength, gives an empty
        // text and refuses the import.
        const QString text = tooLarge ? QString() : amountText(sum, rules);
        if (text.isEmpty()) {
            *error = QStringLiteral("The amounts of %1 add up to more than an amount may hold.").arg(dayText(date));
            return std::nullopt;
        }
        // The cut applies to the joined text, so the end of a long join is lost.
        description = parts.join(QStringLiteral(" + ")).left(kDescriptionLength);
        amount = text;
    }
    // Each touched month is saved into the result of the one before.
    for (const QString& marker : order)
        result = LedgerFile::saveContent(result, marker, months[marker]);
    return result;
}

bool ImportPlan::commit(WorkingSet& workingSet, ImportTarget target, const QList<PlannedRow>& rows,
                        const RegionalRules& rules, QString* error)
{
    if (target == ImportTarget::Ledger) {
        // Worked out before anything is written, so a refusal leaves the working copy as it is.
        const auto current = workingSet.content(DataFile::DATA);
        if (!current) {
            *error = QStringLiteral("The working copy of DATA.MDF cannot be read.");
            return false;
        }
        const auto changed = applyToLedger(*current, rows, rules, error);
        if (!changed)
            return false;
        // The change ignores the content it is handed and returns the bytes already worked out
        // above.
        return workingSet.changeTogether({{DataFile::DATA,
                                           [&](const QByteArray&) {
                                               return *changed;
                                           }}},
                                         error);
    }
    // A statement import always writes the to-pay side.
    const DataFile file = Statements::file(Statements::Side::ToPay);
    // The record size, in lines, that appendRecord needs for this file.
    const int size = DataFileSet::recordLines(file);
    const auto change = [&](const QByteArray& content) {
        QByteArray out = content;
        for (const PlannedRow& p : rows) {
            if (p.include && p.importable)
                out = LineFile::appendRecord(out, CodePage::encodeLines({p.description, p.amount}), size);
        }
        return out;
    };
    // Every included row is appended inside the one change, so either all land or none.
    return workingSet.changeTogether({{file, change}}, error);
}
