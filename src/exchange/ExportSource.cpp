/*
 * Keeps a snapshot of every data file's bytes, indexed as DataFileSet orders the files.
 * fromWorkingSet fills each slot. recordBytes splits one slot into lines and drops the first, and
 * records decodes those lines with CodePage.
 */
#include "ExportSource.h"

#include "platform/CodePage.h"
#include "store/LineFile.h"
#include "store/WorkingSet.h"

QList<QByteArray> ExportSource::recordBytes(DataFile file) const
{
    QList<QByteArray> lines = LineFile::splitLines(contents[size_t(DataFileSet::indexOf(file))]);
    if (!lines.isEmpty())
        lines.removeFirst(); // the password line
    return lines;
}

QStringList ExportSource::records(DataFile file) const
{
    return CodePage::decodeLines(recordBytes(file));
}

ExportSource ExportSource::fromWorkingSet(WorkingSet& workingSet, const RegionalRules& rules, const QDate& today)
{
    ExportSource source{{}, rules, today};
    for (DataFile file : DataFileSet::files())
        source.contents[size_t(DataFileSet::indexOf(file))] = workingSet.content(file).value_or(QByteArray());
    return source;
}
