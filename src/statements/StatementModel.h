#pragma once

#include "statements/StatementFile.h"
#include "statements/Statements.h"

#include <QObject>

#include <optional>

class WorkingSet;

// One side of the statements as it stands: its lines in file order, and their total as a number and as the
// tab shows it.
struct StatementSide
{
    QList<StatementLine> lines;
    double total = 0;
    // The total as a number text; empty when the side's working copy could not be read.
    QString totalText;
    // The amounts the total leaves out because they do not read as numbers, and the note beside the total.
    int unreadable = 0;
    QString unreadableNote;

    // The line numbers shown beside the lines: 1, 2, 3, ...
    QStringList numbers() const;
    QStringList descriptions() const;
    QStringList amounts() const;
};

// The two statement files as values, between the working copies and the statements tab. Every change is made by
// line on the working copies and saved into the data folder at once; the values follow it from the lines written,
// without reading the files again, and stay what the files hold.
class StatementModel : public QObject
{
    Q_OBJECT

public:
    using Side = Statements::Side;

    StatementModel(WorkingSet& workingSet, const RegionalRules& rules, QObject* parent = nullptr);

    // Reads both sides from their working copies. It writes nothing.
    void reload();

    const StatementSide& side(Side side) const;
    const StatementSide& toPay() const { return side(Side::ToPay); }
    const StatementSide& paid() const { return side(Side::Paid); }
    bool hasWorkingCopy(Side side) const;

    // The changes, by line. Each rewrites the working copy, saves the set into the data folder and signals
    // changed(). False when nothing was written: the row does not exist, or the working copy could not be
    // rewritten (the working set has told the user why); the values stay as they were.
    bool add(Side side, const StatementLine& line);
    // Line 'row' becomes 'line', in its place.
    bool edit(Side side, int row, const StatementLine& line);
    bool remove(Side side, int row);
    // Line 'row' goes to the end of the other side. Should it fail half-way and the line be left on both sides,
    // that is saved and shown as it stands, and the move still answers false.
    bool move(Side from, int row);
    // Whether the last change reached the data folder; while it did not, the working set reports the data
    // folder as behind.
    bool lastChangeSaved() const { return m_saved; }

Q_SIGNALS:
    // The values changed: read anew or changed by the model.
    void changed();

private:
    // A line's change on one side's working copy, which 'show' then makes on the values.
    bool rewrite(Side side, const std::function<void(QList<StatementLine>&)>& change,
                 const std::function<void()>& show);
    bool isLine(Side side, int row) const;
    // Brings a change into the data folder; then 'show' makes it on the values, or both sides are read again when
    // the working copies may hold something else.
    void afterChange(const std::function<void()>& show);
    // False when the side's working copy could not be read.
    bool read(Side side);
    // The side's total, its text and the unreadable amounts, from what its lines' amounts read as.
    void total(Side side);
    // The line as its working copy gives it back once written; nothing when it would not stay two lines.
    static std::optional<StatementLine> stored(const StatementLine& line);

    WorkingSet& m_workingSet;
    const RegionalRules& m_rules;
    Statements m_statements;
    StatementSide m_sides[2];
    // What each line's amount reads as, by side; nothing for an amount that is not a number.
    QList<std::optional<double>> m_amounts[2];
    bool m_saved = true;
    // The working copies may no longer hold what the values say: they were not read, or the working set has had to
    // bring a working copy back from the data folder since.
    bool m_mayDiffer = true;
};
