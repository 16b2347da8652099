#include "StatementModel.h"

#include "common/AmountText.h"
#include "platform/CodePage.h"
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
{
    // Whatever the working set has to report may come with a working copy brought back from the data folder.
    connect(&m_workingSet, &WorkingSet::problem, this, [this] { m_mayDiffer = true; });
}

bool StatementModel::read(Side side)
{
    StatementSide& values = m_sides[index(side)];
    QList<std::optional<double>>& amounts = m_amounts[index(side)];
    values = StatementSide();
    amounts.clear();
    const auto records = m_workingSet.records(Statements::file(side));
    // A side that cannot be read shows no lines and no total at all, not a total of 0.
    if (!records)
        return false;
    values.lines = StatementFile::parse(*records);
    amounts.reserve(values.lines.size());
    for (const StatementLine& line : values.lines)
        amounts.append(m_rules.readNumber(line.amount));
    total(side);
    return true;
}

void StatementModel::total(Side side)
{
    StatementSide& values = m_sides[index(side)];
    const QList<std::optional<double>>& amounts = m_amounts[index(side)];
    // Summed in line order, as a reading of the file sums them.
    double sum = 0;
    int unreadable = 0;
    for (qsizetype i = 0; i < amounts.size(); ++i) {
        sum += amounts[i].value_or(0.0);
        if (!amounts[i] && !values.lines[i].amount.isEmpty())
            ++unreadable;
    }
    values.total = sum;
    values.totalText = AmountText::numberText(sum, m_rules);
    values.unreadable = unreadable;
    values.unreadableNote = AmountText::unreadableNote(unreadable);
}

std::optional<StatementLine> StatementModel::stored(const StatementLine& line)
{
    const auto description = CodePage::storedLine(line.description);
    const auto amount = CodePage::storedLine(line.amount);
    if (!description || !amount)
        return std::nullopt;
    return StatementLine{*description, *amount};
}

void StatementModel::reload()
{
    const bool toPay = read(Side::ToPay);
    const bool paid = read(Side::Paid);
    m_mayDiffer = !toPay || !paid;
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

void StatementModel::afterChange(const std::function<void()>& show)
{
    m_saved = m_workingSet.save();
    if (m_mayDiffer) {
        reload();
    } else {
        show();
        Q_EMIT changed();
    }
}

bool StatementModel::rewrite(Side side, const std::function<void(QList<StatementLine>&)>& change,
                             const std::function<void()>& show)
{
    const qsizetype count = this->side(side).lines.size();
    if (!m_statements.rewrite(side, [&](QList<StatementLine> lines) {
            if (lines.size() != count)
                m_mayDiffer = true;
            change(lines);
            return lines;
        }))
        return false;
    afterChange(show);
    return true;
}

bool StatementModel::add(Side side, const StatementLine& line)
{
    const std::optional<StatementLine> written = stored(line);
    if (!written)
        m_mayDiffer = true;
    const int i = index(side);
    if (!m_statements.append(side, line))
        return false;
    afterChange([&] {
        m_sides[i].lines.append(*written);
        m_amounts[i].append(m_rules.readNumber(written->amount));
        total(side);
    });
    return true;
}

bool StatementModel::edit(Side side, int row, const StatementLine& line)
{
    if (!isLine(side, row))
        return false;
    const std::optional<StatementLine> written = stored(line);
    if (!written)
        m_mayDiffer = true;
    const int i = index(side);
    // The row's own line: row n is the n-th line of the file, whatever its description.
    return rewrite(
        side,
        [&](QList<StatementLine>& lines) {
            if (row < lines.size())
                lines[row] = line;
        },
        [&] {
            m_sides[i].lines[row] = *written;
            m_amounts[i][row] = m_rules.readNumber(written->amount);
            total(side);
        });
}

bool StatementModel::remove(Side side, int row)
{
    if (!isLine(side, row))
        return false;
    const int i = index(side);
    // The row's own line, so a line sharing its description is never touched.
    return rewrite(
        side,
        [&](QList<StatementLine>& lines) {
            if (row < lines.size())
                lines.removeAt(row);
        },
        [&] {
            m_sides[i].lines.removeAt(row);
            m_amounts[i].removeAt(row);
            total(side);
        });
}

bool StatementModel::move(Side from, int row)
{
    if (!isLine(from, row))
        return false;
    const Side to = Statements::other(from);
    if (m_statements.move(from, row)) {
        // The line, as its bytes stood, is the last of the other side now.
        afterChange([&] {
            m_sides[index(to)].lines.append(m_sides[index(from)].lines.takeAt(row));
            m_amounts[index(to)].append(m_amounts[index(from)].takeAt(row));
            total(from);
            total(to);
        });
        return true;
    }
    // A move that failed half-way takes its line back off the other side; should even that fail, the line stands
    // on both sides of the working copies, and it is saved and shown that way rather than lost at the end.
    if (m_statements.lines(to) != side(to).lines) {
        m_mayDiffer = true;
        afterChange([] {});
    }
    return false;
}
