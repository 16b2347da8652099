#pragma once

#include "platform/RegionalRules.h"
#include "store/DataFileSet.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>

#include <array>

class WorkingSet;

// What an export reads: the five data files' plain content (password line first), the regional rules their
// amounts and dates are written with, and the day the computed columns are worked out for.
struct ExportSource
{
    std::array<QByteArray, DataFileSet::kCount> contents;
    RegionalRules rules;
    QDate today;

    // The records of a file: its lines after the password line, as text.
    QStringList records(DataFile file) const;
    QList<QByteArray> recordBytes(DataFile file) const;

    // The working copies of a running program, read as they stand (a working copy removed from outside is brought
    // back first, as at every read).
    static ExportSource fromWorkingSet(WorkingSet& workingSet, const RegionalRules& rules, const QDate& today);
};
