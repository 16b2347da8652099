#pragma once

#include "statements/StatementFile.h"
#include "store/DataFileSet.h"

#include <functional>

class WorkingSet;

// The two statement files together: lines still to pay and lines paid, and the move of a line from one to the
// other, on the working copies.
class Statements
{
public:
    enum class Side
    {
        ToPay,
        Paid
    };

    explicit Statements(WorkingSet& workingSet) : m_workingSet(workingSet) {}

    static DataFile file(Side side);
    static Side other(Side side) { return side == Side::ToPay ? Side::Paid : Side::ToPay; }
    bool hasWorkingCopy(Side side) const;

    // One side's lines; none when its working copy cannot be read.
    QList<StatementLine> lines(Side side) const;
    // Rewrites one side's file; false after the user was told.
    bool rewrite(Side side, const std::function<QList<StatementLine>(QList<StatementLine>)>& change) const;
    // Appends a line to one side's file, on the file's bytes; false after the user was told.
    bool append(Side side, const StatementLine& line) const;
    // Line 'row' of one side goes to the end of the other side's file, on the files' bytes. Both working copies
    // change before the next save, so the data folder gets the line on one side, never on both or neither.
    // False when nothing moved.
    bool move(Side from, int row) const;

private:
    WorkingSet& m_workingSet;
};
