#pragma once

#include "store/AtRestForm.h"
#include "store/DataFileSet.h"
#include "store/LineFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The plain working copies of the set in the work folder and their way into the data folder: made from the
// at-rest files, rewritten record by record, checked, and scrambled or sealed back in one set transaction. Only
// the working set (and the tests of this class) writes through it.
class WorkingCopies
{
public:
    WorkingCopies(const DataFileSet& set, AtRestForm& form);

    const DataFileSet& set() const { return m_set; }
    const AtRestForm& form() const { return m_form; }

    // The plain password line used when a missing working copy must be written again.
    void setPasswordLine(const QByteArray& plainLine) { m_passwordLine = plainLine; }
    QByteArray passwordLine() const { return m_passwordLine; }

    // Unscrambles every readable at-rest file over its working copy. A working copy that could not be
    // written is removed, so a stale one from an earlier run can never be scrambled back over the data.
    bool makeWorkingCopies(QString* error = nullptr);
    // Unscrambles one at-rest file over its working copy.
    bool restoreWorkingCopy(DataFile file, QString* error);
    // What a scramble of the set did.
    struct SyncResult
    {
        // Every working copy that passed its check is in the data folder.
        bool written = true;
        QString error;
        // Working copies that failed their check and were not written, each with the reason.
        QList<std::pair<DataFile, QString>> refused;
        bool ok() const { return written && refused.isEmpty(); }
    };
    // Scrambles every existing working copy over its at-rest file, after checking it: its first line is the
    // set's password line and its records are whole. When more than one file changes, all of them (and
    // the 'alongside' files, named in the data folder) are replaced in one set transaction. A file whose
    // bytes would not change is left alone.
    SyncResult sync(const QList<std::pair<QString, QByteArray>>& alongside = {});
    // The same, with every failure put into 'error'.
    bool commitAll(QString* error = nullptr, const QList<std::pair<QString, QByteArray>>& alongside = {});
    // Why a working copy may not go into the data folder, or nothing when it may. 'atRestContent' is the
    // at-rest file as it lies (only its lines are counted, and the scramble keeps line ends), or null.
    std::optional<QString> checkWorkingCopy(DataFile file, QByteArrayView plain, QByteArrayView atRestContent) const;
    // Whether the working copy is no longer what this program last wrote or read into it.
    bool changedOutside(DataFile file) const;
    // Deletes the five working copies in set order; missing ones are passed over.
    void deleteWorkingCopies();

    LineFile::ReadResult readWorkingCopy(DataFile file) const;
    // Working-copy rewrite through AKTARMA: line 1 is kept (the set's password line when the working copy
    // is missing), the records after it are replaced by what 'change' returns. On failure the working copy
    // stays as it was.
    bool rewriteWorkingCopy(DataFile file,
                            const std::function<QList<QByteArray>(const QList<QByteArray>& records)>& change,
                            QString* error);
    // The same rewrite on the working copy's whole content (password line included), for a large file that
    // would be slow to take apart line by line at every change.
    bool rewriteWorkingCopyContent(DataFile file, const std::function<QByteArray(const QByteArray& content)>& change,
                                   QString* error);
    bool appendRecord(DataFile file, const QList<QByteArray>& recordLines, QString* error);

    // After the working copies were deleted at the end of the program, nothing may write them again: a
    // handler still running behind a closing modal window must not bring back a partial working copy. The key
    // of an encrypted set is wiped with it.
    void seal();
    bool isSealed() const { return m_sealed; }

    // Puts a new password line into all five working copies and the at-rest files, or into none. An encrypted
    // set is sealed again with a key of the new password and a new salt.
    bool changePassword(const QByteArray& newPlainLine, QString* error);
    // The same with the new password's key already derived for the header AtRestForm::headerForNewPassword()
    // gives; an encrypted set needs it, a scrambled one takes none.
    bool changePassword(const QByteArray& newPlainLine, std::unique_ptr<SetKey> newKey, QString* error);
    // Seals all five at-rest files with a key derived from the set's password line, or none of them.
    bool encrypt(const KeyCost& cost, QString* error);
    // The same with the key already derived for the set's password line and a fresh header.
    bool encrypt(std::unique_ptr<SetKey> key, QString* error);
    // Scrambles all five again, or none of them.
    bool removeEncryption(QString* error);

private:
    // What a file looked like when its two copies were last known to agree, so a scramble can pass over
    // files nobody has written since without reading them.
    struct Stamp
    {
        qint64 size = -1;
        qint64 modified = 0;
        quint64 inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct InStep
    {
        Stamp working;
        Stamp atRest;
        bool operator==(const InStep&) const = default;
    };
    static Stamp stampOf(const QString& path);
    void markInStep(DataFile file);
    // Remembers the working copy as this program wrote it.
    void noteOwnWrite(DataFile file);
    bool writeWorkingCopyFrom(DataFile file, QByteArrayView atRest, QString* error);
    // All five at-rest files anew in the form of 'key' (scrambled when null), with 'newPlainLine' as their
    // password line when given, in one set transaction; the working copies follow.
    bool replaceAll(std::unique_ptr<SetKey> key, const QByteArray* newPlainLine, QString* error);

    const DataFileSet& m_set;
    AtRestForm& m_form;
    std::array<InStep, DataFileSet::kCount> m_inStep;
    std::array<Stamp, DataFileSet::kCount> m_ownWrite;
    QByteArray m_passwordLine;
    bool m_sealed = false;
};
