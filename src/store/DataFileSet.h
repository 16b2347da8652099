#pragma once

#include "platform/Places.h"
#include "store/LineFile.h"
#include "store/SealedFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

// The five data files, always handled in this order.
enum class DataFile
{
    DATA,
    TAKSIT,
    EKSTREODENECEK,
    EKSTREODENEN,
    KART
};

// How many lines one record of each data file has, as the program writes it: the one place these sizes are
// written.
namespace RecordLines {
inline constexpr int ledgerMonth = 125; // the month marker and 31 day slots of four lines
inline constexpr int purchase = 4;      // description, start date, total amount, number of installments
inline constexpr int statementLine = 2; // description, amount
inline constexpr int card = 19;         // the card name and eighteen details
} // namespace RecordLines

// The data file set in its two places: at-rest files in the data folder, scrambled or (when the user turned
// it on) encrypted, and plain working copies in the work folder. Every at-rest file is written by the at-rest
// writer, and a change of several at rest goes through one set transaction, so a crash leaves either the old
// set or the new one.
class DataFileSet
{
public:
    static constexpr int kCount = 5;
    static const std::array<DataFile, kCount>& files();
    static QString fileName(DataFile file);
    static QString initialPassword() { return QStringLiteral("kuzgun"); }
    static constexpr int recordLines(DataFile file)
    {
        switch (file) {
        case DataFile::DATA:
            return RecordLines::ledgerMonth;
        case DataFile::TAKSIT:
            return RecordLines::purchase;
        case DataFile::EKSTREODENECEK:
        case DataFile::EKSTREODENEN:
            return RecordLines::statementLine;
        case DataFile::KART:
            return RecordLines::card;
        }
        return 1;
    }
    // The regional settings file that lies beside the set, never scrambled.
    static QString settingsFileName() { return QStringLiteral("AYIRAC.MDF"); }
    // The working-copy rewrite's temporary file in the work folder.
    static QString transferName() { return QStringLiteral("AKTARMA"); }

    explicit DataFileSet(Places places);

    const Places& places() const { return m_places; }
    QString atRestPath(DataFile file) const;
    QString workingPath(DataFile file) const;
    QString transferPath() const;

    // What the at-rest files show without a password: the first file in set order that is missing, the
    // first lines of scrambled files as read (a file without any line, or one that cannot be read, has an
    // empty first line), and the headers of encrypted ones.
    struct SetCheck
    {
        std::optional<DataFile> missing;
        std::array<QByteArray, kCount> firstLines;
        std::array<SealedFile::Kind, kCount> kinds{};
        std::array<SealHeader, kCount> headers;
        // What each encrypted file is bound to (none for a scrambled file or one of the first sealed version).
        std::array<std::optional<SealBinding>, kCount> bindings;

        // Why the five cannot be opened together, and the file that says so: the first one in set order
        // that differs from what most of the others are.
        enum class Reason
        {
            Missing,
            PasswordsDiffer, // another password line, or an encrypted file of another set
            Damaged,         // an encrypted file cut short or changed, or one that is not encrypted like the rest
            UnknownVersion,  // encrypted by a later version
            NotUsable,       // not a plain file of the user's (a link, a named pipe...), or far too large
            BadStructure,    // its lines are not records of its layout
            Exchanged,       // an encrypted file that holds the data of another file of the set
            OtherSave        // an encrypted file of another save of the set than the others (an older copy)
        };
        struct Refusal
        {
            Reason reason;
            DataFile file;
            // Encrypted files are involved: differing password lines are then files of different sets.
            bool encrypted = false;
            // What is wrong with a file that is not usable or not whole, and the line where its records break;
            // for an exchanged file, the name of the file whose data it holds.
            QString detail;
            qsizetype line = 0;
        };
        // The first file in set order that cannot be read as a data file at all, found before anything else.
        std::optional<Refusal> unusable;
        std::optional<Refusal> refusal() const;
        // All five encrypted with one header, which the password has to open.
        bool isEncrypted() const;
    };
    SetCheck checkSet() const;
    // Where a file's plain (or scrambled: the scramble keeps line ends) content stops being records of its
    // layout: the 1-based line and what is wrong there; nothing when it is whole.
    struct BadLine
    {
        qsizetype line = 0;
        QString what;
    };
    static std::optional<BadLine> checkStructure(DataFile file, QByteArrayView content, bool scrambled);

    // The password typed for an encrypted set: the key is derived and every file opened with it.
    enum class Unlock
    {
        Opened,
        WrongPassword,   // no file opens
        Damaged,         // some files open and 'file' does not
        PasswordsDiffer, // 'file' opens but holds another password line
        BadStructure,    // 'file' opens but its records are not whole
        OtherSave,       // 'file' opens but was written by another save of the set than DATA.MDF
        Failed           // no key could be derived (out of memory)
    };
    struct UnlockResult
    {
        Unlock outcome;
        DataFile file = DataFile::DATA;
        std::optional<BadLine> badLine;
        // The save the five files were written by and the rules they are bound to (once opened).
        quint64 generation = 0;
        QByteArray rules = {};
    };
    UnlockResult unlock(QByteArrayView passwordLine, const SealHeader& header);
    // The same with the key already derived (off the window thread) for the typed password; a null key is a
    // derivation that failed.
    UnlockResult unlock(QByteArrayView passwordLine, std::unique_ptr<SetKey> key);
    // What unlock finds after the derivation: whether every file opens with 'key', holds 'passwordLine' and
    // reads whole. Nothing is kept; a backup is checked this way with a key derived once for its header.
    UnlockResult opensWith(const SetKey& key, QByteArrayView passwordLine) const;
    bool isEncrypted() const { return m_key != nullptr; }
    const SetKey* key() const { return m_key.get(); }
    // The regional rules (the settings file's two lines) the encrypted set is bound to; none for a scrambled set
    // or one sealed before sets were bound.
    std::optional<QByteArray> boundRules() const;
    // The latest save of the encrypted set this run knows of.
    quint64 generation() const { return m_generation; }
    // The settings file's two lines as they are bound into sealed files, or empty when it does not have two.
    static QByteArray rulesOf(QByteArrayView settingsContent);

    // The first start: the data folder holds none of the six files of a set.
    bool isEmptyDataFolder(const QString& settingsFileName) const;
    // Writes the five at-rest files as supplied: only the scrambled initial password.
    bool writeSuppliedSet(QString* error) const;

    // Unscrambles every readable at-rest file over its working copy. A working copy that could not be
    // written is removed, so a stale one from an earlier run can never be scrambled back over the data.
    bool makeWorkingCopies(QString* error = nullptr) const;
    // Unscrambles one at-rest file over its working copy.
    bool restoreWorkingCopy(DataFile file, QString* error) const;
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
    SyncResult sync(const QList<std::pair<QString, QByteArray>>& alongside = {}) const;
    // The same, with every failure put into 'error'.
    bool commitAll(QString* error = nullptr, const QList<std::pair<QString, QByteArray>>& alongside = {}) const;
    // Why a working copy may not go into the data folder, or nothing when it may. 'atRestContent' is the
    // at-rest file as it lies (only its lines are counted, and the scramble keeps line ends), or null.
    std::optional<QString> checkWorkingCopy(DataFile file, QByteArrayView plain, QByteArrayView atRestContent) const;
    // Whether the working copy is no longer what this program last wrote or read into it.
    bool changedOutside(DataFile file) const;
    // Deletes the five working copies in set order; missing ones are passed over.
    void deleteWorkingCopies() const;

    // The plain password line used when a missing working copy must be written again.
    void setPasswordLine(const QByteArray& plainLine) { m_passwordLine = plainLine; }
    QByteArray passwordLine() const { return m_passwordLine; }

    // An at-rest file's plain content, or why it has none: unscrambled, or opened with the set's key (and bound
    // to 'file's name).
    std::optional<QByteArray> plainOf(DataFile file, QByteArrayView atRest, QString* why) const;
    // Plain content in the at-rest form of the set's next save: scrambled, or sealed with the set's key for the
    // save after the one in the data folder. The five files of one save go together.
    QByteArray nextSaveForm(DataFile file, const QByteArray& plain) const;

    LineFile::ReadResult readWorkingCopy(DataFile file) const;
    // Working-copy rewrite through AKTARMA: line 1 is kept (the set's password line when the working copy
    // is missing), the records after it are replaced by what 'change' returns. On failure the working copy
    // stays as it was.
    bool rewriteWorkingCopy(DataFile file,
                            const std::function<QList<QByteArray>(const QList<QByteArray>& records)>& change,
                            QString* error) const;
    // The same rewrite on the working copy's whole content (password line included), for a large file that
    // would be slow to take apart line by line at every change.
    bool rewriteWorkingCopyContent(DataFile file, const std::function<QByteArray(const QByteArray& content)>& change,
                                   QString* error) const;
    bool appendRecord(DataFile file, const QList<QByteArray>& recordLines, QString* error) const;

    // After the working copies were deleted at the end of the program, nothing may write them again: a
    // handler still running behind a closing modal window must not bring back a partial working copy.
    void seal();
    bool isSealed() const { return m_sealed; }

    // Puts a new password line into all five working copies and the at-rest files, or into none. An encrypted
    // set is sealed again with a key of the new password and a new salt.
    bool changePassword(const QByteArray& newPlainLine, QString* error);
    // The same with the new password's key already derived for the header headerForNewPassword() gives; an
    // encrypted set needs it, a scrambled one takes none.
    bool changePassword(const QByteArray& newPlainLine, std::unique_ptr<SetKey> newKey, QString* error);
    std::optional<SealHeader> headerForNewPassword() const;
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
    void markInStep(DataFile file) const;
    // Remembers the working copy as this program wrote it.
    void noteOwnWrite(DataFile file) const;
    bool writeWorkingCopyFrom(DataFile file, QByteArrayView atRest, QString* error) const;
    // All five at-rest files anew in the form of 'key' (scrambled when null), with 'newPlainLine' as their
    // password line when given, in one set transaction; the working copies follow.
    bool replaceAll(std::unique_ptr<SetKey> key, const QByteArray* newPlainLine, QString* error);
    // An at-rest file opened with the set's key, with what it is bound to.
    std::optional<SealedFile::Opened> openAtRest(DataFile file, QString* why) const;
    QByteArray sealed(const SetKey& key, DataFile file, const QByteArray& plain, quint64 generation,
                      const QByteArray& rules) const;
    // The rules a save binds: those the set is bound to, else the settings file's in the data folder.
    QByteArray rulesToBind() const;

    Places m_places;
    mutable std::array<InStep, kCount> m_inStep;
    mutable std::array<Stamp, kCount> m_ownWrite;
    mutable QByteArray m_passwordLine;
    // The key of an encrypted set, from the password typed at start; wiped when the run ends.
    std::unique_ptr<SetKey> m_key;
    // The latest save of an encrypted set this run knows of, and the rules it is bound to.
    mutable quint64 m_generation = 0;
    mutable QByteArray m_boundRules;
    bool m_sealed = false;
};
