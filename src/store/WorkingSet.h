#pragma once

#include "store/AtRestForm.h"
#include "store/DataFileSet.h"
#include "store/RegionalConversion.h"
#include "store/UnsavedChanges.h"
#include "store/WorkingCopies.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class Session;

// The working copies of one run and their way into the data folder: reads and rewrites of records, and the
// save that scrambles them into the data folder. It is the one writer of the set: others read the set, its
// at-rest form and its working copies through const views, and change them through the named methods below. A working
// copy removed or changed from outside is brought back from the data folder before anything reads or writes it.
// Whatever the user has to know is reported by signal; whoever shows windows answers it.
class WorkingSet : public QObject
{
    Q_OBJECT

public:
    explicit WorkingSet(Session& session, QObject* parent = nullptr);
    ~WorkingSet() override;

    const DataFileSet& files() const { return m_set; }
    const AtRestForm& form() const { return m_form; }
    const WorkingCopies& copies() const { return m_copies; }

    // The set's password line, plain: null until the password window has read it (or the password has opened an
    // encrypted set). A working copy that has to be written anew starts with it, and the password windows
    // compare what is typed with it.
    QByteArray passwordLine() const { return m_copies.passwordLine(); }
    void setPasswordLine(const QByteArray& plainLine) { m_copies.setPasswordLine(plainLine); }

    // The first start: the five at-rest files as supplied.
    bool writeSuppliedSet(QString* error) { return m_set.writeSuppliedSet(error); }
    // The encrypted set's key from the typed password; kept when every file opens with it.
    DataFileSet::UnlockResult unlock(QByteArrayView passwordLine, std::unique_ptr<SetKey> key)
    {
        return m_form.unlock(passwordLine, std::move(key));
    }
    // Changes an earlier run kept aside, put in place of the data files (see UnsavedChanges::adopt).
    UnsavedChanges::Adopt adoptKeptChanges(const UnsavedChanges::Kept& kept, QString* error);
    // The working copies made anew from the data folder, and removed.
    bool makeWorkingCopies(QString* error = nullptr) { return m_copies.makeWorkingCopies(error); }
    void deleteWorkingCopies() { m_copies.deleteWorkingCopies(); }
    // The set converted to the machine's regional rules (see RegionalConversion::convert).
    bool convertToMachineRules(const RegionalConversion::Check& check, QChar newDateSeparator, QString* error);
    // The protection of the whole set (see WorkingCopies): a new password, encryption, and its removal.
    bool changePassword(const QByteArray& newPlainLine, std::unique_ptr<SetKey> newKey, QString* error)
    {
        return m_copies.changePassword(newPlainLine, std::move(newKey), error);
    }
    bool encrypt(std::unique_ptr<SetKey> key, QString* error) { return m_copies.encrypt(std::move(key), error); }
    bool removeEncryption(QString* error) { return m_copies.removeEncryption(error); }
    // The set was replaced behind this run (a restored backup): nothing of it is written any more.
    void seal() { m_copies.seal(); }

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

    // Several working copies changed as one, and saved into the data folder at once: afterwards the data folder
    // holds every change or none. When a rewrite or the save fails, the changed working copies are brought back
    // from the data folder and 'error' says why. Refused while the data folder is behind, since bringing the
    // working copies back would drop the changes it is missing.
    using ContentChange = std::pair<DataFile, std::function<QByteArray(const QByteArray&)>>;
    bool changeTogether(const QList<ContentChange>& changes, QString* error);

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
    AtRestForm m_form{m_set};
    WorkingCopies m_copies{m_set, m_form};
    int m_sealAtEnd = 0;
    bool m_behind = false;
    QDateTime m_keptSince;
    QString m_keptFolder;
};
