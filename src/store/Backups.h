#pragma once

#include "store/DataFileSet.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Once a day, at the first start that day, the five at-rest files (and AYIRAC.MDF beside them) are copied as
// they are, scrambled or encrypted, into backups/<yyyy-MM-dd>/ of the data folder; the last ten good days are
// kept. A restore first keeps the set it replaces as a backup of its own (backups/<yyyy-MM-dd-HHmmss>/), so
// that it can be undone.
class Backups
{
public:
    static constexpr int kDaysKept = 10;

    static QString folder(const Places& places);
    // False with 'error' set when today's copy could not be made; the data folder is unchanged then.
    static bool makeDaily(const DataFileSet& set, const QDate& today, QString* error);

    // One backup that can be restored: its five files belong together.
    struct Entry
    {
        QString name;   // the folder's name
        QDateTime when; // the day (at midnight) or, for a set kept before a restore, the moment
        bool keptBeforeRestore = false;
        qint64 bytes = 0; // the size of its files together
        QString path;
    };
    // Newest first.
    static QList<Entry> list(const Places& places);
    static std::optional<Entry> newest(const Places& places);

    // Keeps the data folder's files as a backup of their own (named after 'now'), then puts the backup's
    // files in their place in one set transaction. False with 'error' set when the data folder is unchanged.
    static bool restore(const Places& places, const Entry& backup, const QDateTime& now, QString* error);
};
