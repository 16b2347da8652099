#include "DataFileSet.h"

#include "store/AtRestWriter.h"
#include "store/Scrambler.h"
#include "store/SetTransaction.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

QList<QByteArray> mapLines(const QList<QByteArray>& lines, QByteArray (*map)(QByteArrayView))
{
    QList<QByteArray> out;
    out.reserve(lines.size());
    for (const auto& line : lines)
        out.append(map(line));
    return out;
}

void appendError(QString* error, const QString& message)
{
    if (!error)
        return;
    if (!error->isEmpty())
        error->append(QLatin1Char('\n'));
    error->append(message);
}

int indexOf(DataFile file)
{
    return static_cast<int>(file);
}

// The bytes up to the first line end.
QByteArray firstLineOf(QByteArrayView content)
{
    qsizetype end = 0;
    while (end < content.size() && content[end] != '\r' && content[end] != '\n')
        ++end;
    return content.first(end).toByteArray();
}

} // namespace

DataFileSet::Stamp DataFileSet::stampOf(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)};
}

void DataFileSet::markInStep(DataFile file) const
{
    m_inStep[indexOf(file)] = {stampOf(workingPath(file)), stampOf(atRestPath(file))};
}

const std::array<DataFile, DataFileSet::kCount>& DataFileSet::files()
{
    static const std::array<DataFile, kCount> all = {DataFile::DATA, DataFile::TAKSIT, DataFile::EKSTREODENECEK,
                                                     DataFile::EKSTREODENEN, DataFile::KART};
    return all;
}

QString DataFileSet::fileName(DataFile file)
{
    switch (file) {
    case DataFile::DATA:
        return QStringLiteral("DATA.MDF");
    case DataFile::TAKSIT:
        return QStringLiteral("TAKSIT.MDF");
    case DataFile::EKSTREODENECEK:
        return QStringLiteral("EKSTREODENECEK.MDF");
    case DataFile::EKSTREODENEN:
        return QStringLiteral("EKSTREODENEN.MDF");
    case DataFile::KART:
        return QStringLiteral("KART.MDF");
    }
    return {};
}

DataFileSet::DataFileSet(Places places) : m_places(std::move(places)) {}

QString DataFileSet::atRestPath(DataFile file) const
{
    return m_places.dataPath(fileName(file));
}

QString DataFileSet::workingPath(DataFile file) const
{
    return m_places.workPath(fileName(file));
}

QString DataFileSet::transferPath() const
{
    return m_places.workPath(transferName());
}

std::optional<DataFileSet::SetCheck::Refusal> DataFileSet::SetCheck::refusal() const
{
    if (missing)
        return Refusal{Reason::Missing, *missing, false, {}, 0};
    if (unusable)
        return unusable;
    const auto sameForm = [&](int a, int b) {
        return kinds[a] == kinds[b] && (kinds[a] != SealedFile::Kind::Sealed || headers[a].sameKey(headers[b])) &&
               (kinds[a] != SealedFile::Kind::Plain || firstLines[a] == firstLines[b]);
    };
    for (int i = 0; i < kCount; ++i) {
        if (kinds[i] == SealedFile::Kind::UnknownVersion)
            return Refusal{Reason::UnknownVersion, files()[i], false, {}, 0};
        if (kinds[i] == SealedFile::Kind::Damaged)
            return Refusal{Reason::Damaged, files()[i], false, {}, 0};
    }
    // A file under another file's name is named before anything is compared: its header is the set's.
    for (int i = 0; i < kCount; ++i) {
        if (bindings[i] && bindings[i]->fileName != fileName(files()[i]).toLatin1())
            return Refusal{Reason::Exchanged, files()[i], true, QString::fromLatin1(bindings[i]->fileName), 0};
    }
    // What most of the five are is the set; a tie goes to DATA.MDF.
    const auto majority = [&](const auto& same) {
        for (int i = 0; i < kCount; ++i) {
            int alike = 0;
            for (int j = 0; j < kCount; ++j)
                alike += same(i, j) ? 1 : 0;
            if (alike * 2 > kCount)
                return i;
        }
        return 0;
    };
    const int reference = majority(sameForm);
    const bool sealedSet = kinds[reference] == SealedFile::Kind::Sealed;
    for (int i = 0; i < kCount; ++i) {
        if (sameForm(i, reference))
            continue;
        // A file of the same set whose header changed, or a scrambled one among encrypted ones, cannot be
        // what this program wrote; an encrypted file of another set is one carried without the others.
        const bool sameSet = kinds[i] == SealedFile::Kind::Sealed && headers[i].setId == headers[reference].setId;
        const bool damaged = sealedSet && (sameSet || kinds[i] == SealedFile::Kind::Plain);
        return Refusal{damaged ? Reason::Damaged : Reason::PasswordsDiffer,
                       files()[i],
                       sealedSet || kinds[i] == SealedFile::Kind::Sealed,
                       {},
                       0};
    }
    if (!sealedSet)
        return std::nullopt;
    // The five files of an encrypted set are written together by every save: one of another save (a copy from a
    // backup put among them, or one the save did not reach) is refused.
    const auto sameSave = [&](int a, int b) {
        const auto save = [&](int i) {
            return std::tuple(headers[i].version, bindings[i] ? bindings[i]->generation : 0,
                              bindings[i] ? bindings[i]->rules : QByteArray());
        };
        return save(a) == save(b);
    };
    const int save = majority(sameSave);
    for (int i = 0; i < kCount; ++i) {
        if (!sameSave(i, save))
            return Refusal{Reason::OtherSave, files()[i], true, {}, 0};
    }
    return std::nullopt;
}

bool DataFileSet::SetCheck::isEncrypted() const
{
    return kinds[0] == SealedFile::Kind::Sealed && !refusal();
}

DataFileSet::SetCheck DataFileSet::checkSet() const
{
    SetCheck check;
    std::array<QByteArray, kCount> contents;
    std::array<QByteArray, kCount> firstLines;
    std::array<bool, kCount> readable{};
    for (int i = 0; i < kCount; ++i) {
        const DataFile f = files()[i];
        const QString path = atRestPath(f);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            check.missing = f;
            return check;
        }
        if (const auto why = LineFile::whyNotReadable(path)) {
            if (!check.unusable)
                check.unusable = SetCheck::Refusal{SetCheck::Reason::NotUsable, f, false, *why};
            continue;
        }
        // An unreadable file counts as one without lines; its empty first line then fails the comparison
        // unless all five are empty.
        if (!LineFile::readRaw(path, &contents[i]).ok())
            continue;
        readable[i] = true;
        check.kinds[i] = SealedFile::kindOf(contents[i], &check.headers[i], &check.bindings[i]);
        firstLines[i] = firstLineOf(contents[i]);
    }
    // A password may scramble to a text that starts like an encrypted file; five files that are CR LF text
    // throughout and share their first line are a scrambled set all the same. Sealed files are random bytes
    // after their header and never read so.
    const bool scrambledSet = std::all_of(files().begin(), files().end(), [&](DataFile f) {
        const int i = indexOf(f);
        return readable[i] && LineFile::isCrLfText(contents[i]) && firstLines[i] == firstLines[0];
    });
    for (int i = 0; i < kCount; ++i) {
        if (scrambledSet) {
            check.kinds[i] = SealedFile::Kind::Plain;
            check.bindings[i].reset();
        }
        if (!readable[i] || check.kinds[i] != SealedFile::Kind::Plain)
            continue;
        check.firstLines[i] = firstLines[i];
        // Nothing is built on a file whose records do not read whole.
        if (const auto bad = checkStructure(files()[i], contents[i], true); bad && !check.unusable)
            check.unusable = SetCheck::Refusal{SetCheck::Reason::BadStructure, files()[i], false, bad->what, bad->line};
    }
    return check;
}

std::optional<DataFileSet::BadLine> DataFileSet::checkStructure(DataFile file, QByteArrayView content, bool scrambled)
{
    // Runs on every file at every start: the lines are counted and only the ledger's markers are looked at,
    // without taking the file apart where it is in the program's CR LF form.
    const LineFile::Shape shape = LineFile::shape(content);
    const qsizetype records = std::max<qsizetype>(0, shape.lines - 1);
    const int size = recordLines(file);
    if (file == DataFile::DATA) {
        // Every month block starts with its marker; where one is missing, a block before it has the wrong length.
        static const QRegularExpression marker(QStringLiteral("^TARIH\\d{4}(1[0-2]|[1-9])$"));
        const auto isMarker = [&](QByteArrayView line) {
            const QByteArray text = scrambled ? Scrambler::unscramble(line) : line.toByteArray();
            return marker.match(QLatin1String(text)).hasMatch();
        };
        if (shape.crLfOnly) {
            qsizetype pos = LineFile::skipLineEnds(content, 0, 1, nullptr);
            for (qsizetype at = 1; at < shape.lines; at += size) {
                const qsizetype end = LineFile::skipLineEnds(content, pos, 1, nullptr);
                if (!isMarker(content.sliced(pos, end - pos - 2)))
                    return BadLine{at + 1, QStringLiteral("a new month should start there")};
                pos = LineFile::skipLineEnds(content, end, size - 1, nullptr);
            }
        } else {
            const QList<QByteArray> lines = LineFile::splitLines(content);
            for (qsizetype at = 1; at < lines.size(); at += size) {
                if (!isMarker(lines[at]))
                    return BadLine{at + 1, QStringLiteral("a new month should start there")};
            }
        }
    }
    if (records % size != 0) {
        // The line where the record cut short starts.
        return BadLine{
            1 + records - records % size + 1,
            QStringLiteral("the file ends inside a record that starts there (a record has %1 lines)").arg(size)};
    }
    return std::nullopt;
}

DataFileSet::UnlockResult DataFileSet::unlock(QByteArrayView passwordLine, const SealHeader& header)
{
    return unlock(passwordLine, SealedFile::deriveKey(passwordLine, header));
}

DataFileSet::UnlockResult DataFileSet::unlock(QByteArrayView passwordLine, std::unique_ptr<SetKey> key)
{
    if (!key)
        return {Unlock::Failed, DataFile::DATA, std::nullopt};
    const UnlockResult result = opensWith(*key, passwordLine);
    if (result.outcome == Unlock::Opened) {
        m_key = std::move(key);
        m_generation = result.generation;
        m_boundRules = result.rules;
    }
    return result;
}

DataFileSet::UnlockResult DataFileSet::opensWith(const SetKey& key, QByteArrayView passwordLine) const
{
    std::optional<DataFile> notOpened;
    std::optional<DataFile> otherLine;
    std::optional<DataFile> otherSave;
    std::optional<BadLine> badLine;
    std::optional<std::optional<SealBinding>> firstBinding;
    DataFile badFile = DataFile::DATA;
    int opened = 0;
    for (DataFile f : files()) {
        QByteArray content;
        LineFile::readRaw(atRestPath(f), &content);
        const std::optional<SealedFile::Opened> file = SealedFile::open(key, content, fileName(f).toLatin1());
        if (!file) {
            if (!notOpened)
                notOpened = f;
            continue;
        }
        ++opened;
        const QByteArray& plain = file->plain;
        const qsizetype end = plain.indexOf("\r\n");
        if (QByteArrayView(plain).first(end < 0 ? plain.size() : end) != passwordLine && !otherLine)
            otherLine = f;
        // What the set check compared in the clear, here as authenticated: one save for the five.
        const auto save = [](const std::optional<SealBinding>& b) {
            return b ? std::pair(b->generation, b->rules) : std::pair(quint64(0), QByteArray());
        };
        if (!firstBinding)
            firstBinding = file->binding;
        else if ((file->binding.has_value() != firstBinding->has_value() ||
                  save(file->binding) != save(*firstBinding)) &&
                 !otherSave)
            otherSave = f;
        if (!badLine) {
            if (auto bad = checkStructure(f, plain, false)) {
                badLine = std::move(bad);
                badFile = f;
            }
        }
    }
    // With the right password every file of the set opens, so one that does not is damaged; with a wrong
    // one none does.
    if (opened == 0)
        return {Unlock::WrongPassword, DataFile::DATA, std::nullopt};
    if (notOpened)
        return {Unlock::Damaged, *notOpened, std::nullopt};
    if (otherLine)
        return {Unlock::PasswordsDiffer, *otherLine, std::nullopt};
    if (otherSave)
        return {Unlock::OtherSave, *otherSave, std::nullopt};
    if (badLine)
        return {Unlock::BadStructure, badFile, badLine};
    if (*firstBinding)
        return {Unlock::Opened, DataFile::DATA, std::nullopt, (*firstBinding)->generation, (*firstBinding)->rules};
    return {Unlock::Opened, DataFile::DATA, std::nullopt};
}

std::optional<QByteArray> DataFileSet::boundRules() const
{
    if (!m_key || m_boundRules.isEmpty())
        return std::nullopt;
    return m_boundRules;
}

QByteArray DataFileSet::rulesOf(QByteArrayView settingsContent)
{
    const QList<QByteArray> lines = LineFile::splitLines(settingsContent);
    if (lines.size() < 2)
        return {};
    const QByteArray rules = LineFile::joinLines(lines.first(2));
    return rules.size() <= SealBinding::kMaxText ? rules : QByteArray();
}

QByteArray DataFileSet::rulesToBind() const
{
    if (!m_boundRules.isEmpty())
        return m_boundRules;
    QByteArray settings;
    if (!LineFile::readRaw(m_places.dataPath(settingsFileName()), &settings).ok())
        return {};
    return rulesOf(settings);
}

QByteArray DataFileSet::sealed(const SetKey& key, DataFile file, const QByteArray& plain, quint64 generation,
                               const QByteArray& rules) const
{
    return SealedFile::seal(key, {fileName(file).toLatin1(), generation, rules}, plain);
}

std::optional<SealedFile::Opened> DataFileSet::openAtRest(DataFile file, QString* why) const
{
    QByteArray content;
    const LineFile::ReadResult read = LineFile::readRaw(atRestPath(file), &content);
    if (!read.ok()) {
        *why = QStringLiteral("%1: %2").arg(atRestPath(file), read.status == LineFile::Status::NotFound
                                                                  ? QStringLiteral("file not found")
                                                                  : read.error);
        return std::nullopt;
    }
    std::optional<SealedFile::Opened> opened = SealedFile::open(*m_key, content, fileName(file).toLatin1());
    if (!opened)
        *why = QStringLiteral("%1: it is damaged, cut short or not a file of this set").arg(atRestPath(file));
    return opened;
}

bool DataFileSet::isEmptyDataFolder(const QString& settingsFileName) const
{
    if (QFileInfo::exists(m_places.dataPath(settingsFileName)))
        return false;
    for (DataFile f : files()) {
        if (QFileInfo::exists(atRestPath(f)))
            return false;
    }
    return true;
}

bool DataFileSet::writeSuppliedSet(QString* error) const
{
    const QByteArray content = LineFile::joinLines({Scrambler::scramble(initialPassword().toLatin1())});
    for (DataFile f : files()) {
        QString why;
        if (!AtRestWriter::replace(atRestPath(f), content, &why)) {
            appendError(error, why);
            return false;
        }
    }
    return true;
}

std::optional<QByteArray> DataFileSet::plainOf(DataFile file, QByteArrayView atRest, QString* why) const
{
    // Without a key the set is scrambled, whatever the first bytes of its password line look like.
    if (SealedFile::kindOf(atRest) == SealedFile::Kind::Plain || (!m_key && LineFile::isCrLfText(atRest))) {
        if (m_key) {
            *why = QStringLiteral("it is not encrypted like the other data files");
            return std::nullopt;
        }
        return LineFile::joinLines(mapLines(LineFile::splitLines(atRest), &Scrambler::unscramble));
    }
    if (!m_key) {
        *why = QStringLiteral("it is encrypted, and the set was not opened with a password");
        return std::nullopt;
    }
    std::optional<SealedFile::Opened> opened = SealedFile::open(*m_key, atRest, fileName(file).toLatin1());
    if (!opened) {
        *why = QStringLiteral("it is damaged, cut short or not a file of this set");
        return std::nullopt;
    }
    return std::move(opened->plain);
}

QByteArray DataFileSet::nextSaveForm(DataFile file, const QByteArray& plain) const
{
    return m_key ? sealed(*m_key, file, plain, m_generation + 1, rulesToBind()) : Scrambler::scramble(plain);
}

bool DataFileSet::writeWorkingCopyFrom(DataFile file, QByteArrayView atRest, QString* error) const
{
    QString why;
    const std::optional<QByteArray> plain = plainOf(file, atRest, &why);
    if (!plain) {
        appendError(error, QStringLiteral("%1: %2").arg(atRestPath(file), why));
        return false;
    }
    if (!LineFile::writeContent(workingPath(file), *plain, &why, transferPath())) {
        appendError(error, QStringLiteral("Writing %1: %2").arg(fileName(file), why));
        return false;
    }
    noteOwnWrite(file);
    markInStep(file);
    return true;
}

bool DataFileSet::makeWorkingCopies(QString* error) const
{
    if (m_sealed)
        return false;
    bool ok = true;
    for (DataFile f : files()) {
        QByteArray content;
        const LineFile::ReadResult atRest = LineFile::readRaw(atRestPath(f), &content);
        if (atRest.status == LineFile::Status::NotFound)
            continue;
        if (!atRest.ok()) {
            // Treated as missing, but a stale working copy must not stand in for it.
            QFile::remove(workingPath(f));
            appendError(error, QStringLiteral("%1: %2").arg(atRestPath(f), atRest.error));
            ok = false;
            continue;
        }
        if (!writeWorkingCopyFrom(f, content, error)) {
            QFile::remove(workingPath(f));
            ok = false;
        }
    }
    return ok;
}

bool DataFileSet::restoreWorkingCopy(DataFile file, QString* error) const
{
    if (m_sealed)
        return false;
    QByteArray content;
    const LineFile::ReadResult atRest = LineFile::readRaw(atRestPath(file), &content);
    if (!atRest.ok()) {
        appendError(error, QStringLiteral("%1: %2").arg(atRestPath(file), atRest.status == LineFile::Status::NotFound
                                                                              ? QStringLiteral("file not found")
                                                                              : atRest.error));
        return false;
    }
    return writeWorkingCopyFrom(file, content, error);
}

std::optional<QString> DataFileSet::checkWorkingCopy(DataFile file, QByteArrayView plain,
                                                     QByteArrayView atRestContent) const
{
    const LineFile::Shape shape = LineFile::shape(plain);
    if (!shape.crLfOnly)
        return QStringLiteral("its lines are not text as KESENOT writes it");
    const qsizetype firstEnd = plain.indexOf("\r\n");
    const QByteArrayView firstLine = firstEnd < 0 ? plain : plain.first(firstEnd);
    if (!m_passwordLine.isNull() && firstLine != QByteArrayView(m_passwordLine))
        return QStringLiteral("its first line is not the password line of the data files");
    // A file from elsewhere may end inside a record; one that the data folder holds whole must stay whole.
    const int size = recordLines(file);
    const auto records = [](qsizetype lines) {
        return std::max<qsizetype>(0, lines - 1);
    };
    if (records(shape.lines) % size != 0 && !atRestContent.isNull() &&
        records(LineFile::countLines(atRestContent)) % size == 0)
        return QStringLiteral("its records are not whole");
    return std::nullopt;
}

bool DataFileSet::changedOutside(DataFile file) const
{
    const Stamp& own = m_ownWrite[indexOf(file)];
    return own.size >= 0 && stampOf(workingPath(file)) != own;
}

void DataFileSet::noteOwnWrite(DataFile file) const
{
    m_ownWrite[indexOf(file)] = stampOf(workingPath(file));
}

DataFileSet::SyncResult DataFileSet::sync(const QList<std::pair<QString, QByteArray>>& alongside) const
{
    SyncResult result;
    if (m_sealed) {
        result.written = false;
        return result;
    }
    const auto failed = [&](const QString& message) {
        appendError(&result.error, message);
        result.written = false;
    };

    // The plain content of every working copy that goes into the data folder.
    std::vector<std::pair<DataFile, QByteArray>> changed;
    std::vector<DataFile> unchanged;
    // For an encrypted set, the plain content of every file this pass read and opened, so the whole save below
    // does not read and open it again.
    std::array<std::optional<QByteArray>, kCount> plains;
    // The latest save of an encrypted set found at rest: the next save goes above it, even when another start
    // (putting kept changes in place) wrote one this run did not.
    quint64 generation = m_generation;
    for (DataFile f : files()) {
        const InStep now{stampOf(workingPath(f)), stampOf(atRestPath(f))};
        if (now.working.size >= 0 && now == m_inStep[indexOf(f)])
            continue; // neither copy was written since they last agreed
        QByteArray plain;
        const LineFile::ReadResult working = LineFile::readRaw(workingPath(f), &plain);
        if (working.status == LineFile::Status::NotFound)
            continue;
        if (!working.ok()) {
            failed(QStringLiteral("%1: %2").arg(workingPath(f), working.error));
            continue;
        }
        QByteArray current;
        const bool atRestRead = LineFile::readRaw(atRestPath(f), &current).ok();
        // The scramble keeps line ends, so a scrambled file counts as its plain one; a sealed one is opened.
        const std::optional<SealedFile::Opened> currentOpened =
            m_key && atRestRead ? SealedFile::open(*m_key, current, fileName(f).toLatin1()) : std::nullopt;
        const QByteArrayView reference = !atRestRead ? QByteArrayView()
                                         : m_key
                                             ? (currentOpened ? QByteArrayView(currentOpened->plain) : QByteArrayView())
                                             : QByteArrayView(current);
        if (currentOpened && currentOpened->binding)
            generation = std::max(generation, currentOpened->binding->generation);
        if (const auto why = checkWorkingCopy(f, plain, reference)) {
            result.refused.append({f, *why});
            continue;
        }
        if (m_key ? currentOpened && currentOpened->plain == plain
                  : atRestRead && current == Scrambler::scramble(plain)) {
            unchanged.push_back(f);
            if (m_key)
                plains[indexOf(f)] = std::move(plain);
            continue;
        }
        if (m_key)
            plains[indexOf(f)] = plain;
        changed.emplace_back(f, std::move(plain));
    }
    for (DataFile f : unchanged)
        markInStep(f);
    if (!result.written || (changed.empty() && alongside.isEmpty()))
        return result;

    QString why;
    // A change cut short earlier (its journal still there) is finished before this one, whatever its size.
    if (QFileInfo::exists(m_places.dataPath(SetTransaction::journalName())) &&
        !SetTransaction::recover(m_places.dataFolder(), &why)) {
        failed(why);
        return result;
    }

    // An encrypted set is saved whole: every save writes the five files with the next generation, so that a file
    // of another save never passes for one of this. The files that did not change are sealed again as they lie.
    std::vector<std::pair<DataFile, QByteArray>> toWrite;
    QByteArray rules;
    if (m_key) {
        rules = rulesToBind();
        // Settings that change with the files (a conversion to the machine's rules) are what the files are bound to.
        for (const auto& [name, content] : alongside) {
            if (name == settingsFileName())
                rules = rulesOf(content);
        }
        for (DataFile f : files()) {
            if (plains[indexOf(f)])
                continue;
            std::optional<SealedFile::Opened> opened = openAtRest(f, &why);
            if (!opened) {
                failed(why);
                return result;
            }
            if (opened->binding)
                generation = std::max(generation, opened->binding->generation);
            plains[indexOf(f)] = std::move(opened->plain);
        }
        ++generation;
        for (DataFile f : files())
            toWrite.emplace_back(f, sealed(*m_key, f, *plains[indexOf(f)], generation, rules));
    } else {
        // Line ends map to themselves, so a file in the program's own CR LF form scrambles in one pass.
        for (const auto& [f, plain] : changed)
            toWrite.emplace_back(f, Scrambler::scramble(plain));
    }

    if (toWrite.size() + size_t(alongside.size()) == 1) {
        const auto& [path, content] = toWrite.empty()
                                          ? std::pair(m_places.dataPath(alongside[0].first), alongside[0].second)
                                          : std::pair(atRestPath(toWrite[0].first), toWrite[0].second);
        if (!AtRestWriter::replace(path, content, &why)) {
            failed(why);
            return result;
        }
    } else {
        SetTransaction transaction(m_places.dataFolder());
        for (const auto& [f, content] : toWrite)
            transaction.replace(fileName(f), content);
        for (const auto& [name, content] : alongside)
            transaction.replace(name, content);
        if (transaction.commit(&why) != SetTransaction::Outcome::Committed) {
            failed(why);
            return result;
        }
    }
    if (m_key) {
        m_generation = generation;
        m_boundRules = rules;
    }
    const auto wasRefused = [&](DataFile f) {
        return std::any_of(result.refused.begin(), result.refused.end(), [&](const auto& r) { return r.first == f; });
    };
    for (const auto& entry : toWrite) {
        if (!wasRefused(entry.first))
            markInStep(entry.first);
    }
    return result;
}

bool DataFileSet::commitAll(QString* error, const QList<std::pair<QString, QByteArray>>& alongside) const
{
    const SyncResult result = sync(alongside);
    if (!result.error.isEmpty())
        appendError(error, result.error);
    for (const auto& [f, why] : result.refused)
        appendError(error, QStringLiteral("%1 was not saved: %2").arg(fileName(f), why));
    return result.ok();
}

void DataFileSet::deleteWorkingCopies() const
{
    for (DataFile f : files())
        QFile::remove(workingPath(f));
}

LineFile::ReadResult DataFileSet::readWorkingCopy(DataFile file) const
{
    return LineFile::read(workingPath(file));
}

bool DataFileSet::rewriteWorkingCopy(DataFile file,
                                     const std::function<QList<QByteArray>(const QList<QByteArray>&)>& change,
                                     QString* error) const
{
    if (m_sealed)
        return false;
    LineFile::ReadResult working = readWorkingCopy(file);
    if (working.status == LineFile::Status::Unreadable) {
        appendError(error, QStringLiteral("%1: %2").arg(workingPath(file), working.error));
        return false;
    }
    QByteArray firstLine = m_passwordLine;
    QList<QByteArray> records;
    if (working.ok() && !working.lines.isEmpty()) {
        firstLine = working.lines.first();
        records = working.lines.mid(1);
    }
    QList<QByteArray> lines = change(records);
    lines.prepend(firstLine);
    QString why;
    if (!LineFile::write(workingPath(file), lines, &why, transferPath())) {
        appendError(error, QStringLiteral("Writing %1: %2").arg(fileName(file), why));
        return false;
    }
    noteOwnWrite(file);
    return true;
}

bool DataFileSet::rewriteWorkingCopyContent(DataFile file, const std::function<QByteArray(const QByteArray&)>& change,
                                            QString* error) const
{
    if (m_sealed)
        return false;
    QByteArray content;
    const LineFile::ReadResult working = LineFile::readRaw(workingPath(file), &content);
    if (working.status == LineFile::Status::Unreadable) {
        appendError(error, QStringLiteral("%1: %2").arg(workingPath(file), working.error));
        return false;
    }
    if (!working.ok() || content.isEmpty())
        content = m_passwordLine + "\r\n";
    QString why;
    if (!LineFile::writeTemporaryContent(transferPath(), change(content), &why) ||
        !LineFile::replaceWith(transferPath(), workingPath(file), &why)) {
        appendError(error, QStringLiteral("Writing %1: %2").arg(fileName(file), why));
        return false;
    }
    noteOwnWrite(file);
    return true;
}

bool DataFileSet::appendRecord(DataFile file, const QList<QByteArray>& recordLines, QString* error) const
{
    return rewriteWorkingCopy(
        file, [&](const QList<QByteArray>& records) { return records + recordLines; }, error);
}

void DataFileSet::seal()
{
    m_sealed = true;
    m_key.reset(); // wiped with it
}

bool DataFileSet::changePassword(const QByteArray& newPlainLine, QString* error)
{
    const std::optional<SealHeader> header = headerForNewPassword();
    return changePassword(newPlainLine, header ? SealedFile::deriveKey(newPlainLine, *header) : nullptr, error);
}

std::optional<SealHeader> DataFileSet::headerForNewPassword() const
{
    if (!m_key)
        return std::nullopt;
    return m_key->header.withNewSalt();
}

bool DataFileSet::changePassword(const QByteArray& newPlainLine, std::unique_ptr<SetKey> newKey, QString* error)
{
    if (m_key && !newKey) {
        appendError(error, QStringLiteral("No key could be made for the new password (not enough memory)."));
        return false;
    }
    if (!m_key)
        newKey.reset();
    return replaceAll(std::move(newKey), &newPlainLine, error);
}

bool DataFileSet::encrypt(const KeyCost& cost, QString* error)
{
    if (m_passwordLine.isNull()) {
        appendError(error, QStringLiteral("The password of the data files is not known yet."));
        return false;
    }
    return encrypt(SealedFile::deriveKey(m_passwordLine, SealHeader::fresh(cost)), error);
}

bool DataFileSet::encrypt(std::unique_ptr<SetKey> key, QString* error)
{
    if (m_passwordLine.isNull()) {
        appendError(error, QStringLiteral("The password of the data files is not known yet."));
        return false;
    }
    if (!key) {
        appendError(error, QStringLiteral("No key could be made for the password (not enough memory)."));
        return false;
    }
    return replaceAll(std::move(key), nullptr, error);
}

bool DataFileSet::removeEncryption(QString* error)
{
    return replaceAll(nullptr, nullptr, error);
}

bool DataFileSet::replaceAll(std::unique_ptr<SetKey> key, const QByteArray* newPlainLine, QString* error)
{
    if (m_sealed)
        return false;
    // Every working copy, as it stands (so changes the data folder is still missing go along); all five reach
    // the data folder in one set transaction or none does.
    std::array<QByteArray, kCount> plain;
    const quint64 generation = m_generation + 1;
    const QByteArray rules = rulesToBind();
    SetTransaction transaction(m_places.dataFolder());
    for (int i = 0; i < kCount; ++i) {
        const DataFile f = files()[i];
        QByteArray content;
        const LineFile::ReadResult working = LineFile::readRaw(workingPath(f), &content);
        if (!working.ok()) {
            appendError(error, QStringLiteral("%1: %2").arg(workingPath(f), working.status == LineFile::Status::NotFound
                                                                                ? QStringLiteral("file not found")
                                                                                : working.error));
            return false;
        }
        QByteArray atRest;
        QString why;
        const std::optional<QByteArray> atRestPlain =
            LineFile::readRaw(atRestPath(f), &atRest).ok() ? plainOf(f, atRest, &why) : std::nullopt;
        if (const auto refused =
                checkWorkingCopy(f, content, atRestPlain ? QByteArrayView(*atRestPlain) : QByteArrayView())) {
            appendError(error, QStringLiteral("%1: %2").arg(workingPath(f), *refused));
            return false;
        }
        if (newPlainLine) {
            const qsizetype firstEnd = content.indexOf("\r\n");
            content = *newPlainLine + "\r\n" + (firstEnd < 0 ? QByteArray() : content.mid(firstEnd + 2));
        }
        transaction.replace(fileName(f),
                            key ? sealed(*key, f, content, generation, rules) : Scrambler::scramble(content));
        plain[i] = std::move(content);
    }

    QString why;
    const SetTransaction::Outcome outcome = transaction.commit(&why);
    if (outcome == SetTransaction::Outcome::NothingChanged) {
        appendError(error, why);
        return false;
    }
    // From here the data folder holds the new form; the working copies and the key follow it.
    m_key = std::move(key);
    m_generation = m_key ? generation : 0;
    m_boundRules = m_key ? rules : QByteArray();
    bool ok = outcome == SetTransaction::Outcome::Committed;
    if (!ok)
        appendError(error, why);
    for (int i = 0; i < kCount; ++i) {
        const DataFile f = files()[i];
        if (newPlainLine && !LineFile::writeContent(workingPath(f), plain[i], &why, transferPath())) {
            appendError(error, QStringLiteral("Writing %1: %2").arg(fileName(f), why));
            ok = false;
            continue;
        }
        noteOwnWrite(f);
        if (outcome == SetTransaction::Outcome::Committed)
            markInStep(f);
    }
    if (newPlainLine)
        m_passwordLine = *newPlainLine;
    return ok;
}
