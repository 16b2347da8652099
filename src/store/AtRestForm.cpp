/*
 * Holds the optional key of an encrypted set, the save number it is at and the rules it is bound
 * to, and turns data-folder bytes into plain content and back. unlock fills that state only when
 * DataFileSet::opensWith reports Opened; noteSave and take keep it current after writes, and wipe
 * drops the key. With no key, plainOf unscrambles and nextSaveForm scrambles. With a key, both go
 * through SealedFile, each file bound to its own name, its save number and the rules.
 */
#include "AtRestForm.h"

#include "store/LineFile.h"
#include "store/Scrambler.h"

AtRestForm::AtRestForm(const DataFileSet& set) : m_set(set) {}

DataFileSet::UnlockResult AtRestForm::unlock(QByteArrayView passwordLine, const SealHeader& header)
{
    return unlock(passwordLine, SealedFile::deriveKey(passwordLine, header));
}

DataFileSet::UnlockResult AtRestForm::unlock(QByteArrayView passwordLine, std::unique_ptr<SetKey> key)
{
    // A null key, a derivation that failed, answers Failed for the DATA file with no generation,
    // before any file is opened.
    if (!key)
        return {DataFileSet::Unlock::Failed, DataFile::DATA, std::nullopt};
    const DataFileSet::UnlockResult result = m_set.opensWith(*key, passwordLine);
    // State changes only on Opened, so a wrong password leaves the form scrambled or as it was.
    if (result.outcome == DataFileSet::Unlock::Opened) {
        m_key = std::move(key);
        m_generation = result.generation;
        m_boundRules = result.rules;
    }
    return result;
}

std::optional<QByteArray> AtRestForm::boundRules() const
{
    // No key or no recorded rules gives nothing, so a scrambled set and one sealed before binding
    // both answer none.
    if (!m_key || m_boundRules.isEmpty())
        return std::nullopt;
    return m_boundRules;
}

QByteArray AtRestForm::rulesToBind() const
{
    // Rules already bound win. Otherwise the settings file in the data folder is read, and a
    // failed read gives empty rules.
    if (!m_boundRules.isEmpty())
        return m_boundRules;
    QByteArray settings;
    if (!LineFile::readRaw(m_set.places().dataPath(DataFileSet::settingsFileName()), &settings).ok())
        return {};
    return DataFileSet::rulesOf(settings);
}

QByteArray AtRestForm::sealed(const SetKey& key, DataFile file, const QByteArray& plain, quint64 generation,
                              const QByteArray& rules)
{
    return SealedFile::seal(key, {DataFileSet::fileName(file).toLatin1(), generation, rules}, plain);
}

std::optional<SealedFile::Opened> AtRestForm::openAtRest(DataFile file, QString* why) const
{
    QByteArray content;
    const LineFile::ReadResult read = LineFile::readRaw(m_set.atRestPath(file), &content);
    if (!read.ok()) {
        *why = QStringLiteral("%1: %2").arg(m_set.atRestPath(file), read.status == LineFile::Status::NotFound
                                                                        ? QStringLiteral("file not found")
                                                                        : read.error);
        return std::nullopt;
    }
    // m_key is dereferenced without a check, so this is only for an encrypted set, and 'why' must
    // not be null on either failure path.
    std::optional<SealedFile::Opened> opened =
        SealedFile::open(*m_key, content, DataFileSet::fileName(file).toLatin1());
    if (!opened)
        *why = QStringLiteral("%1: it is damaged, cut short or not a file of this set").arg(m_set.atRestPath(file));
    return opened;
}

std::optional<QByteArray> AtRestForm::plainOf(DataFile file, QByteArrayView atRest, QString* why) const
{
    // Without a key the set is scrambled, whatever the first bytes of its password line look like.
    if (SealedFile::kindOf(atRest) == SealedFile::Kind::Plain || (!m_key && LineFile::isCrLfText(atRest))) {
        if (m_key) {
            *why = QStringLiteral("it is not encrypted like the other data files");
            return std::nullopt;
        }
        return Scrambler::unscrambleText(atRest);
    }
    // Sealed bytes cannot be opened without the key typed at start.
    if (!m_key) {
        *why = QStringLiteral("it is encrypted, and the set was not opened with a password");
        return std::nullopt;
    }
    std::optional<SealedFile::Opened> opened = SealedFile::open(*m_key, atRest, DataFileSet::fileName(file).toLatin1());
    if (!opened) {
        *why = QStringLiteral("it is damaged, cut short or not a file of this set");
        return std::nullopt;
    }
    return std::move(opened->plain);
}

QByteArray AtRestForm::nextSaveForm(DataFile file, const QByteArray& plain) const
{
    // The seal carries the next number: with the data folder at save 7, the content is sealed as
    // save 8, bound to rulesToBind().
    return m_key ? sealed(*m_key, file, plain, m_generation + 1, rulesToBind()) : Scrambler::scramble(plain);
}

std::optional<SealHeader> AtRestForm::headerForNewPassword() const
{
    if (!m_key)
        return std::nullopt;
    return m_key->header.withNewSalt();
}

void AtRestForm::noteSave(quint64 generation, const QByteArray& rules)
{
    m_generation = generation;
    m_boundRules = rules;
}

void AtRestForm::take(std::unique_ptr<SetKey> key, quint64 generation, const QByteArray& rules)
{
    m_key = std::move(key);
    // A null key makes the set scrambled, so the generation drops to 0 and the rules to empty,
    // whatever was passed.
    m_generation = m_key ? generation : 0;
    m_boundRules = m_key ? rules : QByteArray();
}
