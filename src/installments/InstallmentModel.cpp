#include "InstallmentModel.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/RegionalRules.h"
#include "store/LineFile.h"
#include "store/WorkingSet.h"

InstallmentModel::InstallmentModel(WorkingSet& workingSet, const RegionalRules& rules, const Clock& clock,
                                   QObject* parent)
    : QObject(parent), m_workingSet(workingSet), m_rules(rules), m_clock(clock), m_file(workingSet, DataFile::TAKSIT)
{}

void InstallmentModel::reload()
{
    read();
    Q_EMIT changed();
}

void InstallmentModel::read()
{
    const auto lines = m_workingSet.records(DataFile::TAKSIT);
    if (!lines) {
        m_records.clear();
        m_table = InstallmentTable();
        return;
    }
    m_records = InstallmentFile::parse(*lines);
    m_table = InstallmentFile::compute(m_records, m_clock.today(), m_rules);
}

bool InstallmentModel::hasDescription(const QString& description) const
{
    for (const InstallmentRecord& r : m_records) {
        if (r.description == description)
            return true;
    }
    return false;
}

bool InstallmentModel::change(const std::function<bool()>& rewrite)
{
    if (!rewrite())
        return false;
    // A refusal of the data folder is the working set's to report; the working copy holds the change either way.
    m_workingSet.save();
    // Read back rather than changed in place: the save may have brought a working copy back from the data folder.
    read();
    Q_EMIT changed();
    return true;
}

bool InstallmentModel::add(const InstallmentRecord& purchase)
{
    const QList<QByteArray> lines = CodePage::encodeLines(InstallmentFile::lines({purchase}));
    const int size = DataFileSet::recordLines(DataFile::TAKSIT);
    return change([&] {
        return m_workingSet.rewriteContent(
            DataFile::TAKSIT, [&](const QByteArray& current) { return LineFile::appendRecord(current, lines, size); });
    });
}

bool InstallmentModel::edit(int row, const InstallmentRecord& purchase)
{
    if (row < 0 || row >= count())
        return false;
    return change([&] {
        return m_file.rewrite([&](QList<InstallmentRecord> records) {
            if (row < records.size())
                records[row] = purchase;
            return records;
        });
    });
}

bool InstallmentModel::remove(int row)
{
    if (row < 0 || row >= count())
        return false;
    return change([&] {
        return m_file.rewrite([&](QList<InstallmentRecord> records) {
            if (row < records.size())
                records.removeAt(row);
            return records;
        });
    });
}
