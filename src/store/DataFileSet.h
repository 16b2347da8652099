#pragma once

#include "platform/Places.h"
#include "store/LineFile.h"
#include "store/SealedFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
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

// The data file set: its five files in their two places, at rest in the data folder (scrambled or, when the
// user turned it on, encrypted) and as plain working copies in the work folder, and what can be checked of them
// without changing anything. The at-rest form (AtRestForm) and the working copies (WorkingCopies) are jobs of
// their own. Every at-rest file is written by the at-rest writer, and a change of several at rest goes through
// one set transaction, so a crash leaves either the old set or the new one.
class DataFileSet
{
public:
    static constexpr int kCount = 5;
    static const std::array<DataFile, kCount>& files();
    static QString fileName(DataFile file);
    // The file's place in files() and in every per-file array.
    static int indexOf(DataFile file) { return static_cast<int>(file); }
    // Adds a line to an error that may already hold others; nothing when nobody asked for the error.
    static void appendError(QString* error, const QString& message);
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

    // What a password typed for an encrypted set finds (AtRestForm::unlock keeps its key when it opens the set).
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
    // Whether every file opens with 'key', holds 'passwordLine' and reads whole. Nothing is kept; a backup is
    // checked this way with a key derived once for its header.
    UnlockResult opensWith(const SetKey& key, QByteArrayView passwordLine) const;
    // The settings file's two lines as they are bound into sealed files, or empty when it does not have two.
    static QByteArray rulesOf(QByteArrayView settingsContent);

    // The first start: the data folder holds none of the six files of a set.
    bool isEmptyDataFolder(const QString& settingsFileName) const;
    // Writes the five at-rest files as supplied: only the scrambled initial password.
    bool writeSuppliedSet(QString* error);

private:
    Places m_places;
};
