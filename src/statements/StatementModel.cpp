#include "StatementModel.h"

#include "common/AmountText.h"
#include "store/WorkingSet.h"

namespace {

int index(Statements::Side side)
{
    return side == Statements::Side::ToPay ? 0 : 1;
}

} // namespace

QStringList StatementSide::numbers() const
{
    QStringList out;
    out.reserve(lines.size());
    for (qsizetype n = 1; n <= lines.size(); ++n)
        out.append(QString::number(n));
    return out;
}

QStringList StatementSide::descriptions() const
{
    QStringList out;
    out.reserve(lines.size());
    for (const StatementLine& line : lines)
        out.append(line.description);
    return out;
}

QStringList StatementSide::amounts() const
{
    QStringList out;
    out.reserve(lines.size());
    for (const StatementLine& line : lines)
        out.append(line.amount);
    return out;
}

StatementModel::StatementModel(WorkingSet& workingSet, const RegionalRules& rules, QObject* parent)
    : QObject(parent), m_workingSet(workingSet), m_rules(rules), m_statements(workingSet)
{}

StatementSide StatementModel::read(Side side) const
{
    StatementSide values;
    const auto records = m_workingSet.records(Statements::file(side));
    // A side that cannot be read shows no lines and no total at all, not a total of 0.
    if (!records)
        return values;
    values.lines = StatementFile::parse(*records);
    values.total = StatementFile::total(values.lines, m_rules);
    values.totalText = AmountText::numberText(values.total, m_rules);
    values.unreadable = StatementFile::unreadable(values.lines, m_rules);
    values.unreadableNote = AmountText::unreadableNote(values.unreadable);
    return values;
}

void StatementModel::reload()
{
    m_sides[0] = read(Side::ToPay);
    m_sides[1] = read(Side::Paid);
    Q_EMIT changed();
}

const StatementSide& StatementModel::side(Side side) const
{
    return m_sides[index(side)];
}

bool StatementModel::hasWorkingCopy(Side side) const
{
    return m_statements.hasWorkingCopy(side);
}

bool StatementModel::isLine(Side side, int row) const
{
    return row >= 0 && row < this->side(side).lines.size();
}

void StatementModel::afterChange()
{
    m_saved = m_workingSet.save();
    reload();
}

bool StatementModel::rewrite(Side side, const std::function<QList<StatementLine>(QList<StatementLine>)>& change)
{
    if (!m_statements.rewrite(side, change))
        return false;
    afterChange();
    return true;
}

bool StatementModel::add(Side side, const StatementLine& line)
{
    return rewrite(side, [&](QList<StatementLine> lines) {
        lines.append(line);
        return lines;
    });
}

bool StatementModel::edit(Side side, int row, const StatementLine& line)
{
    if (!isLine(side, row))
        return false;
    // The row's own line: row n is the n-th line of the file, whatever its description.
    return rewrite(side, [&](QList<StatementLine> lines) {
        if (row < lines.size())
            lines[row] = line;
        return lines;
    });
}

bool StatementModel::remove(Side side, int row)
{
    if (!isLine(side, row))
        return false;
    // The row's own line, so a line sharing its description is never touched.
    return rewrite(side, [&](QList<StatementLine> lines) {
        if (row < lines.size())
            lines.removeAt(row);
        return lines;
    });
}

bool StatementModel::move(Side from, int row)
{
    if (!isLine(from, row))
        return false;
    if (m_statements.move(from, row)) {
        afterChange();
        return true;
    }
    // A move that failed half-way takes its line back off the other side; should even that fail, the line stands
    // on both sides of the working copies, and it is saved and shown that way rather than lost at the end.
    const Side to = Statements::other(from);
    if (m_statements.lines(to) != side(to).lines)
        afterChange();
    return false;
}
