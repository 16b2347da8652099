#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The one way a file of the data folder is written. A new file goes to a temporary file beside the target;
// every write, the flush to disk, fdatasync and close are checked, and so is the size written; only then does
// it take the target's name, and the folder is synced so the new name survives a power cut. Any failure
// leaves the old file as it was, removes the temporary file and says why.
class AtRestWriter
{
public:
    // The steps of a write, named for tests that make one of them fail or stop the process there.
    enum class Step
    {
        Create,
        Write,
        Sync,
        Close,
        Rename,
        SyncFolder,
        Remove
    };
    // Called before each step: 0 lets it run, an errno value makes it fail with that error (a failing Write
    // first writes half its bytes, as a full disk does). A hook may also end the process there.
    using FaultHook = std::function<int(Step step, const QString& path)>;
    static void setFaultHook(FaultHook hook);

    // Replaces 'path' whole with 'content', owner-only.
    static bool replace(const QString& path, const QByteArray& content, QString* error);
    // Writes 'path' as a new owner-only file, synced to disk, and syncs nothing else: the caller renames it.
    static bool writeSynced(const QString& path, const QByteArray& content, QString* error);
    static bool rename(const QString& from, const QString& to, QString* error);
    static bool remove(const QString& path, QString* error);
    static bool syncFolder(const QString& folder, QString* error);

    // The temporary file that 'path' is written through.
    static QString temporaryPath(const QString& path);
};
