#include "FirstStart.h"

#include "store/RegionalConversion.h"

#include <QFile>

bool FirstStart::createSuppliedSetIfEmpty(const DataFileSet& set, const RegionalRules& rules, QString* error)
{
    if (!set.isEmptyDataFolder(RegionalConversion::fileName()))
        return false;
    // On failure the files written so far go again, so the next start finds the folder empty once more.
    if (set.writeSuppliedSet(error) && RegionalConversion::writeForMachine(set.places(), rules, error))
        return true;
    for (DataFile f : DataFileSet::files())
        QFile::remove(set.atRestPath(f));
    QFile::remove(set.places().dataPath(RegionalConversion::fileName()));
    return false;
}
