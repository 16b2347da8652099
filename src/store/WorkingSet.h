#pragma once

#include "store/DataFileSet.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class Session;

// The working copies of one run and their way into the data folder: reads and rewrites of records, and the
// save that scrambles them into the data folder. A working copy removed or changed from outside is brought
// back from the data folder before anything reads or writes it. Whatever the user has to know is reported
// by signal; whoever shows windows answers it.
class WorkingSet : public QObject
{
    Q_OBJECT

public:
    explicit WorkingSet(Session& session, QObject* parent = nullptr);
    ~WorkingSet() override;

    DataFileSet& files() { return m_set; }
    const DataFileSet& files() const { return m_set; }

    // The set's password line, plain: null until the password window has read it (or the password has opened an
    // encrypted set). A working copy that has to be written anew starts with it, and the password windows
    // compare what is typed with it.
    QByteArray passwordLine() const { return m_set.passwordLine(); }
    void setPasswordLine(const QByteArray& plainLine) { m_set.setPasswordLine(plainLine); }

    // Scrambles the working copies into the data folder. A working copy that fails its check is brought back
    // from the data folder; a failed write is reported once and the set stays behind until a save succeeds.
    bool save();
    // Whether the data folder is missing changes that the working copies hold.
    bool isBehind() const { return m_behind; }
    // Where those changes are kept while the data folder refuses them, or empty when they could not be kept.
    QString keptFolder() const { return m_keptFolder; }
    // The end of the run: the working copies go, but while the data folder is behind its changes are first kept
    // aside for the next start (or, when even that fails, the working copies stay). True when kept aside.
    bool endRun();

    void ensureWorkingCopy(DataFile file);
    // The records (the lines after the password line) of a working copy; nothing when it cannot be read.
    std::optional<QStringList> records(DataFile file);
    std::optional<QList<QByteArray>> recordBytes(DataFile file);
    // A working copy's whole content.
    std::optional<QByteArray> content(DataFile file);

    // Working-copy rewrites; on failure the user is told and nothing was written.
    bool rewriteRecords(DataFile file, const std::function<QStringList(const QStringList&)>& change);
    bool rewriteRecordBytes(DataFile file, const std::function<QList<QByteArray>(const QList<QByteArray>&)>& change);
    bool rewriteContent(DataFile file, const std::function<QByteArray(const QByteArray&)>& change);

Q_SIGNALS:
    // Something the user has to read now.
    void problem(const QString& message);
    void behindChanged(bool behind);

private:
    bool rewrite(DataFile file, const std::function<bool(QString* error)>& write);
    // A working copy that may not be saved is replaced by the data folder's; the user reads 'what' and the outcome.
    void bringBack(DataFile file, const QString& what);
    void setBehind(bool behind);
    // Keeps the unsaved changes where the next start finds them; what the user should read about it.
    QString keepAside();

    Session& m_session;
    DataFileSet m_set;
    int m_sealAtEnd = 0;
    bool m_behind = false;
    QDateTime m_keptSince;
    QString m_keptFolder;
};
