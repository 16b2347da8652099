#include "DataFileSet.h"

#include "store/AtRestWriter.h"
#include "store/Scrambler.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The bytes up to the first line end.
QByteArray firstLineOf(QByteArrayView content)
{
    qsizetype end = 0;
    while (end < content.size() && content[end] != '\r' && content[end] != '\n')
        ++end;
    return content.first(end).toByteArray();
}

} // namespace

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

QByteArray DataFileSet::rulesOf(QByteArrayView settingsContent)
{
    const QList<QByteArray> lines = LineFile::splitLines(settingsContent);
    if (lines.size() < 2)
        return {};
    const QByteArray rules = LineFile::joinLines(lines.first(2));
    return rules.size() <= SealBinding::kMaxText ? rules : QByteArray();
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

bool DataFileSet::writeSuppliedSet(QString* error)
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

void DataFileSet::appendError(QString* error, const QString& message)
{
    if (!error)
        return;
    if (!error->isEmpty())
        error->append(QLatin1Char('\n'));
    error->append(message);
}
