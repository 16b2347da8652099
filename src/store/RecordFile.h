#pragma once

#include "store/WorkingSet.h"

#include <QStringList>

#include <functional>

// A working copy read and rewritten as the records of one layout. The layout names its record type and turns
// record lines into records and back: Layout::Record, Layout::parse(QStringList), Layout::lines(QList<Record>).
template <typename Layout> class RecordFile
{
public:
    using Record = typename Layout::Record;

    RecordFile(WorkingSet& workingSet, DataFile file) : m_workingSet(workingSet), m_file(file) {}

    DataFile file() const { return m_file; }
    // The records as they stand; none when the working copy cannot be read.
    QList<Record> read() const { return Layout::parse(m_workingSet.records(m_file).value_or(QStringList())); }
    // The records changed in the working copy; false, with nothing written, after the user was told.
    bool rewrite(const std::function<QList<Record>(QList<Record>)>& change) const
    {
        return m_workingSet.rewriteRecords(
            m_file, [&](const QStringList& lines) { return Layout::lines(change(Layout::parse(lines))); });
    }

private:
    WorkingSet& m_workingSet;
    DataFile m_file;
};
