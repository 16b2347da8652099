#pragma once

#include "exchange/ImportText.h"
#include "platform/RegionalRules.h"
#include "statements/StatementFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class WorkingSet;

enum class ImportTarget
{
    Ledger,    // each row on its day: money in as the incoming entry, money out as the outgoing one
    Statements // each row a statement line to pay
};

// One row of the file with where it goes and how it will be stored.
struct PlannedRow
{
    ImportRow row;
    QString where;       // "2026-12-03 incoming", "to pay"
    QString description; // as stored
    QString amount;      // as stored, with the set's decimal separator
    QString note;        // what the user should know: a cut, a match, a combination
    bool collides = false;
    bool importable = true; // false: the row cannot be stored at all, ticked or not
    bool include = true;    // a colliding row is left out until the user ticks it
};

// Where every row of an import goes, and the import itself. Several rows on one day and side become that day's
// one entry: their descriptions joined by " + " and their amounts added, so the day's total is the money that
// moved. A row ticked over a day that already holds an entry is joined to that entry the same way.
class ImportPlan
{
public:
    // The entry windows take any description on one line; the import keeps at most this much of one.
    static constexpr int kDescriptionLength = 255;
    // The day entry window's amount box takes no more.
    static constexpr int kAmountLength = 20;
    // The sums of a day's amounts stay below this, well inside what the amount box and the cents can hold.
    static constexpr qint64 kMaxCents = 1000000000000000000LL;

    static QList<PlannedRow> plan(const QList<ImportRow>& rows, ImportTarget target, const QByteArray& ledgerContent,
                                  const QList<StatementLine>& toPay, const QList<StatementLine>& paid,
                                  const RegionalRules& rules);
    // The amount text the set stores for these cents (no sign), or empty when it is longer than an amount may be.
    static QString amountText(qint64 cents, const RegionalRules& rules);

    // The new content of the ledger's working copy with the included rows; nothing, and 'error', when a joined
    // amount would not fit.
    static std::optional<QByteArray> applyToLedger(const QByteArray& content, const QList<PlannedRow>& rows,
                                                   const RegionalRules& rules, QString* error);

    // The import as one change of the set: every included row, or nothing (and 'error' says why).
    static bool commit(WorkingSet& workingSet, ImportTarget target, const QList<PlannedRow>& rows,
                       const RegionalRules& rules, QString* error);
};
