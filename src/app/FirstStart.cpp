#include "FirstStart.h"

#include "store/RegionalConversion.h"
#include "store/WorkingSet.h"

#include <QFile>

bool FirstStart::createSuppliedSetIfEmpty(WorkingSet& workingSet, const RegionalRules& rules, QString* error)
{
    const DataFileSet& set = workingSet.files();
    if (!set.isEmptyDataFolder(RegionalConversion::fileName()))
        return false;
    // On failure the files written so far go again, so the next start finds the folder empty once more.
    if (workingSet.writeSuppliedSet(error) && RegionalConversion::writeForMachine(set.places(), rules, error))
        return true;
    for (DataFile f : DataFileSet::files())
        QFile::remove(set.atRestPath(f));
    QFile::remove(set.places().dataPath(RegionalConversion::fileName()));
    return false;
}
