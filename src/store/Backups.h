#pragma once

#include "store/DataFileSet.h"

#include <QDate>
#include <QString>

// Once a day, at the first start that day, the five at-rest files are copied as they are (scrambled) into
// backups/<yyyy-MM-dd>/ of the data folder; the last ten days are kept. Restoring is copying one day's five
// files back into the data folder.
class Backups
{
public:
    static constexpr int kDaysKept = 10;

    static QString folder(const Places& places);
    // False with 'error' set when today's copy could not be made; the data folder is unchanged then.
    static bool makeDaily(const DataFileSet& set, const QDate& today, QString* error);
};
