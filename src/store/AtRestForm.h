#pragma once

#include "store/DataFileSet.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// The at-rest form of the set: scrambled, or sealed with the key of its password (from the password typed at
// start) as a numbered save bound to the regional rules. It turns plain content into the form of the next save
// and back; it writes no file.
class AtRestForm
{
public:
    explicit AtRestForm(const DataFileSet& set);

    const DataFileSet& set() const { return m_set; }

    // The password typed for an encrypted set: the key is derived and every file opened with it; the key is kept
    // when the set opens.
    DataFileSet::UnlockResult unlock(QByteArrayView passwordLine, const SealHeader& header);
    // The same with the key already derived (off the window thread) for the typed password; a null key is a
    // derivation that failed.
    DataFileSet::UnlockResult unlock(QByteArrayView passwordLine, std::unique_ptr<SetKey> key);

    bool isEncrypted() const { return m_key != nullptr; }
    const SetKey* key() const { return m_key.get(); }
    // The regional rules (the settings file's two lines) the encrypted set is bound to; none for a scrambled set
    // or one sealed before sets were bound.
    std::optional<QByteArray> boundRules() const;
    // The latest save of the encrypted set this run knows of.
    quint64 generation() const { return m_generation; }
    // The header a key of a new password is derived for: the set's with a new salt; none for a scrambled set.
    std::optional<SealHeader> headerForNewPassword() const;

    // An at-rest file's plain content, or why it has none: unscrambled, or opened with the set's key (and bound
    // to 'file's name).
    std::optional<QByteArray> plainOf(DataFile file, QByteArrayView atRest, QString* why) const;
    // Plain content in the at-rest form of the set's next save: scrambled, or sealed with the set's key for the
    // save after the one in the data folder. The five files of one save go together.
    QByteArray nextSaveForm(DataFile file, const QByteArray& plain) const;
    // An at-rest file opened with the set's key, with what it is bound to.
    std::optional<SealedFile::Opened> openAtRest(DataFile file, QString* why) const;
    // Plain content sealed with 'key' as save 'generation' of 'file', bound to 'rules'.
    static QByteArray sealed(const SetKey& key, DataFile file, const QByteArray& plain, quint64 generation,
                             const QByteArray& rules);
    // The rules a save binds: those the set is bound to, else the settings file's in the data folder.
    QByteArray rulesToBind() const;

    // A save reached the data folder: the encrypted set is at 'generation', bound to 'rules'.
    void noteSave(quint64 generation, const QByteArray& rules);
    // The set was written anew in the form of 'key' (scrambled when null) as save 'generation'.
    void take(std::unique_ptr<SetKey> key, quint64 generation, const QByteArray& rules);
    // The run has ended: the key is wiped.
    void wipe() { m_key.reset(); }

private:
    const DataFileSet& m_set;
    // The key of an encrypted set, from the password typed at start; wiped when the run ends.
    std::unique_ptr<SetKey> m_key;
    // The latest save of an encrypted set this run knows of, and the rules it is bound to.
    quint64 m_generation = 0;
    QByteArray m_boundRules;
};
