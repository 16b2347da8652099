#pragma once

#include "store/Backups.h"
#include "store/DataFileSet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the start does with the data file set before the password window shows: open a scrambled set, wait for
// the password of an encrypted one, or refuse the set with its reason and offer a backup in its place. Only the
// decisions are made here; the password window shows the messages, asks the questions and builds the main window.
class SetOpening
{
public:
    using Refusal = DataFileSet::SetCheck::Refusal;

    struct Decision
    {
        enum class Action
        {
            Open,          // the set can be read: the main window is loaded
            AskForKey,     // an encrypted set: nothing is read before its password opens every file
            WrongPassword, // the typed password opens no file of the encrypted set
            Refuse,        // the set cannot be opened: 'message' says why, and a backup may take its place
            End            // nothing can be done: 'message' says why, and the run ends
        };
        Action action = Action::Refuse;
        // Open: the set's plain password line, and whether the window shows the initial password's hint.
        QByteArray passwordLine;
        bool showHint = false;
        // AskForKey: the header the five encrypted files share.
        std::optional<SealHeader> header;
        // The plain working copies a killed run left of an encrypted set go before the password is asked for.
        bool removeWorkingCopies = false;
        // Refuse: why, and whether the set is encrypted, even in part, so that no scrambled backup may take its
        // place; Refuse and End: what the user reads.
        std::optional<Refusal> refusal;
        bool encrypted = false;
        QString message;
    };

    // What the at-rest files allow before any password has been typed.
    static Decision decide(const DataFileSet& set);
    // What a password typed for an encrypted set found: 'typed' is the set's password line when it opened it.
    static Decision afterUnlock(const DataFileSet::UnlockResult& result, const QByteArray& typed);

    // The message a refusal shows.
    static QString message(const Refusal& refusal, const QString& dataFolder);
    // Whether any of the set's files is encrypted: such a set was encrypted by its owner, and a scrambled backup in
    // its place would hand its data to whoever copies the files.
    static bool isPartlyEncrypted(const DataFileSet& set);

    // The backups that may take a refused set's place, in the order they are offered: daily backups before sets
    // kept before a restore, never the refused set itself, none of 'tried' (put in place before in this run),
    // and no scrambled one in place of an encrypted set. An encrypted one is offered once its password opens it
    // whole (backupOpens).
    static QList<Backups::Entry> backupsToOffer(const Places& places, bool refusedEncrypted, const QStringList& tried);
    // What an encrypted backup's files show with 'key', derived for its header from 'passwordLine'.
    static DataFileSet::Unlock backupOpens(const Places& places, const Backups::Entry& backup, const SetKey& key,
                                           QByteArrayView passwordLine);
};
