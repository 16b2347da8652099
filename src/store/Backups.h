#pragma once

#include "store/DataFileSet.h"

class WorkingCopies;

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

// Once a day, at the first start that day, the five at-rest files (and AYIRAC.MDF beside them) are copied as
// they are, scrambled or encrypted, into backups/<yyyy-MM-dd>/ of the data folder; the last ten good days are
// kept. A restore first keeps the set it replaces as a backup of its own (backups/<yyyy-MM-dd-HHmmss>/), so
// that it can be undone. Once the set is encrypted its backups are sealed with its key too, each backup in one
// set transaction of its own folder, so a kill leaves every backup whole in its old form or in its new one.
class Backups
{
public:
    static constexpr int kDaysKept = 10;

    static QString folder(const Places& places);
    // False with 'error' set when today's copy could not be made; the data folder is unchanged then. The copy's
    // files carry 'now' as their time, which the list shows beside the day.
    static bool makeDaily(const DataFileSet& set, const QDateTime& now, QString* error);

    // One backup that can be restored: its five files belong together.
    struct Entry
    {
        QString name;   // the folder's name
        QDateTime when; // the moment it was made (for a day's backup of an older version, the day at midnight)
        bool timeKnown = false;
        bool keptBeforeRestore = false;
        qint64 bytes = 0; // the size of its files together
        QString path;
        bool encrypted = false; // sealed with a key; otherwise scrambled
        SealHeader header;      // what its five sealed files share
    };
    // Whether any folder is named as a backup, whole or not.
    static bool anyMade(const Places& places);
    // Newest first.
    static QList<Entry> list(const Places& places);
    // The order a refused start offers them in: the daily backups newest first, then the sets kept before a
    // restore, newest first.
    static QList<Entry> inOfferOrder(const Places& places);
    // Whether the backup's five files are, byte for byte, the five in the data folder.
    static bool holdsTheDataFolderSet(const Places& places, const Entry& backup);

    // Files that a restore puts in the data folder: their names there and their contents.
    using SetFiles = QList<std::pair<QString, QByteArray>>;
    // The backup's files as they lie; nothing, with 'error' set, when one of the five cannot be read.
    static std::optional<SetFiles> filesOf(const Entry& backup, QString* error);
    // The backup's files as an encrypted set takes them: each file opened (with 'key', or with a key of
    // 'passwordLine' for a backup sealed with another header) or unscrambled, given 'passwordLine' as its first
    // line and sealed with 'key'. Nothing, with 'error' set, when one of them does not open or read whole.
    // They are sealed as the save after 'generation' (the set's latest), so no file of them passes for one of a
    // save the set made before.
    static std::optional<SetFiles> filesSealedFor(const Entry& backup, const SetKey& key,
                                                  const QByteArray& passwordLine, quint64 generation, QString* error);

    // Keeps the data folder's files as a backup of their own (named after 'now'), then puts the backup's
    // files in their place in one set transaction. False with 'error' set when the data folder is unchanged.
    static bool restore(const Places& places, const Entry& backup, const QDateTime& now, QString* error);
    static bool restore(const Places& places, const SetFiles& files, const QDateTime& now, QString* error);

    // What sealing the backups did.
    struct Sealing
    {
        int sealed = 0;
        // Backups that hold data anyone can read but cannot be made whole, each with the reason; they are as
        // they were.
        QList<std::pair<Entry, QString>> notWhole;
        // A write that failed; that backup and those after it are as they were.
        QString error;
    };
    // Seals every backup that is still scrambled, and every one sealed with 'previousKey' (the key a password
    // change replaced), with 'key', each with 'passwordLine' as its first line. Backups already sealed with
    // 'key', or with another password, are left as they are, found so from their headers alone.
    static Sealing sealAll(const Places& places, const SetKey& key, const QByteArray& passwordLine,
                           const SetKey* previousKey = nullptr);
    // A password change of an encrypted set, before the set changes: every backup sealed with 'previousKey' is
    // sealed with 'key' into a folder beside it. finishResealing() puts them in place once the set has the new
    // key, and drops them when it has not (the change failed); every reader of the backups does the same first,
    // so a kill at any step leaves each backup whole and sealed with the key of the set. 'sealed' counts those
    // prepared; a backup that cannot be opened whole stays as it is, for sealAll to report.
    static Sealing prepareResealing(const Places& places, const SetKey& previousKey, const SetKey& key,
                                    const QByteArray& passwordLine);
    static bool finishResealing(const Places& places, QString* error);
    // At the start of an encrypted set, once its password has been typed: what an encryption cut short left
    // scrambled is sealed. Nothing is derived, and nothing is written when every backup is sealed already.
    static Sealing sealLeftovers(const WorkingCopies& copies);
    // Takes a backup away whole: it leaves the list at once, and what a kill leaves of it goes at the next start.
    static bool remove(const Places& places, const Entry& backup, QString* error);

    // The one place a backup file is sealed, opened, and a key made for a backup's header. A backup's five files
    // are bound as one save of their own, to the rules of the settings file beside them.
    static QByteArray sealBackupFile(const SetKey& key, DataFile file, const QByteArray& plain, quint64 generation,
                                     const QByteArray& rules);
    static std::optional<SealedFile::Opened> openBackupFile(const SetKey& key, DataFile file, QByteArrayView content);
    static std::unique_ptr<SetKey> deriveBackupKey(QByteArrayView passwordLine, const SealHeader& header);
    // The same key in memory of its own, for a backup that outlives the set's key.
    static std::unique_ptr<SetKey> copyKey(const SetKey& key);
};
