/*
 * Reads and writes the two statement working copies through the WorkingSet. Whole-side reads and
 * rewrites go through RecordFile of StatementFile, while append and move work on the files' bytes
 * record by record with LineFile, with new lines encoded by CodePage.
 */
#include "Statements.h"

#include "platform/CodePage.h"
#include "store/LineFile.h"
#include "store/RecordFile.h"
#include "store/WorkingSet.h"

DataFile Statements::file(Side side)
{
    return side == Side::ToPay ? DataFile::EKSTREODENECEK : DataFile::EKSTREODENEN;
}

bool Statements::hasWorkingCopy(Side side) const
{
    return LineFile::exists(m_workingSet.files().workingPath(file(side)));
}

QList<StatementLine> Statements::lines(Side side) const
{
    return RecordFile<StatementFile>(m_workingSet, file(side)).read();
}

bool Statements::rewrite(Side side, const std::function<QList<StatementLine>(QList<StatementLine>)>& change) const
{
    return RecordFile<StatementFile>(m_workingSet, file(side)).rewrite(change);
}

bool Statements::append(Side side, const StatementLine& line) const
{
    const QList<QByteArray> lines = CodePage::encodeLines(StatementFile::lines({line}));
    // The record size comes from the file's kind, so the appended record has as many lines as
    // every other record of that file.
    const int size = DataFileSet::recordLines(file(side));
    return m_workingSet.rewriteContent(
        file(side), [&](const QByteArray& content) { return LineFile::appendRecord(content, lines, size); });
}

bool Statements::move(Side from, int row) const
{
    if (row < 0)
        return false;
    const Side to = other(from);
    const int size = DataFileSet::recordLines(file(from));
    const auto source = m_workingSet.content(file(from));
    if (!source)
        return false;
    // An empty record ends the move with nothing written on either side.
    const QList<QByteArray> moved = LineFile::record(*source, row, size);
    if (moved.isEmpty())
        return false;
    // The target gains the line before the source loses it, so a failure at this step leaves both
    // files untouched.
    const bool added = m_workingSet.rewriteContent(
        file(to), [&](const QByteArray& content) { return LineFile::appendRecord(content, moved, size); });
    if (!added)
        return false;
    const bool removed = m_workingSet.rewriteContent(
        file(from), [&](const QByteArray& content) { return LineFile::removeRecord(content, row, size); });
    if (removed)
        return true;
    // The line may not stay on both sides.
    rewrite(to, [](QList<StatementLine> target) {
        if (!target.isEmpty())
            target.removeLast();
        return target;
    });
    return false;
}
