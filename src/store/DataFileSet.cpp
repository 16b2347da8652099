#include "DataFileSet.h"

#include "store/AtRestWriter.h"
#include "store/Scrambler.h"
#include "store/SetTransaction.h"

#include <QFile>
#include <QFileInfo>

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

bool DataFileSet::SetCheck::passwordsEqual() const
{
    for (const auto& line : firstLines) {
        if (line != firstLines[0])
            return false;
    }
    return true;
}

DataFileSet::SetCheck DataFileSet::checkSet() const
{
    SetCheck check;
    for (int i = 0; i < kCount; ++i) {
        const DataFile f = files()[i];
        QFile file(atRestPath(f));
        if (!QFileInfo::exists(file.fileName())) {
            check.missing = f;
            return check;
        }
        // An unreadable file counts as one without lines; its empty first line then fails the comparison
        // unless all five are empty.
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray line;
            char c;
            while (file.getChar(&c) && c != '\r' && c != '\n')
                line.append(c);
            check.firstLines[i] = line;
        }
    }
    return check;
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

bool DataFileSet::makeWorkingCopies(QString* error) const
{
    if (m_sealed)
        return false;
    bool ok = true;
    for (DataFile f : files()) {
        const LineFile::ReadResult atRest = LineFile::read(atRestPath(f));
        if (atRest.status == LineFile::Status::NotFound)
            continue;
        if (!atRest.ok()) {
            // Treated as missing, but a stale working copy must not stand in for it.
            QFile::remove(workingPath(f));
            appendError(error, QStringLiteral("%1: %2").arg(atRestPath(f), atRest.error));
            ok = false;
            continue;
        }
        QString why;
        if (!LineFile::write(workingPath(f), mapLines(atRest.lines, &Scrambler::unscramble), &why, transferPath())) {
            QFile::remove(workingPath(f));
            appendError(error, QStringLiteral("Writing %1: %2").arg(fileName(f), why));
            ok = false;
            continue;
        }
        noteOwnWrite(f);
        markInStep(f);
    }
    return ok;
}

bool DataFileSet::restoreWorkingCopy(DataFile file, QString* error) const
{
    if (m_sealed)
        return false;
    const LineFile::ReadResult atRest = LineFile::read(atRestPath(file));
    if (!atRest.ok()) {
        appendError(error, QStringLiteral("%1: %2").arg(atRestPath(file), atRest.status == LineFile::Status::NotFound
                                                                              ? QStringLiteral("file not found")
                                                                              : atRest.error));
        return false;
    }
    QString why;
    if (!LineFile::write(workingPath(file), mapLines(atRest.lines, &Scrambler::unscramble), &why, transferPath())) {
        appendError(error, QStringLiteral("Writing %1: %2").arg(fileName(file), why));
        return false;
    }
    noteOwnWrite(file);
    markInStep(file);
    return true;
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

    std::vector<std::pair<DataFile, QByteArray>> changed;
    std::vector<DataFile> unchanged;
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
        if (const auto why = checkWorkingCopy(f, plain, atRestRead ? QByteArrayView(current) : QByteArrayView())) {
            result.refused.append({f, *why});
            continue;
        }
        // Line ends map to themselves, so a file in the program's own CR LF form scrambles in one pass.
        QByteArray content = Scrambler::scramble(plain);
        if (atRestRead && current == content) {
            unchanged.push_back(f);
            continue;
        }
        changed.emplace_back(f, std::move(content));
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
    if (changed.size() + size_t(alongside.size()) == 1) {
        const auto& [path, content] = changed.empty()
                                          ? std::pair(m_places.dataPath(alongside[0].first), alongside[0].second)
                                          : std::pair(atRestPath(changed[0].first), changed[0].second);
        if (!AtRestWriter::replace(path, content, &why)) {
            failed(why);
            return result;
        }
    } else {
        SetTransaction transaction(m_places.dataFolder());
        for (const auto& [f, content] : changed)
            transaction.replace(fileName(f), content);
        for (const auto& [name, content] : alongside)
            transaction.replace(name, content);
        if (transaction.commit(&why) != SetTransaction::Outcome::Committed) {
            failed(why);
            return result;
        }
    }
    for (const auto& entry : changed)
        markInStep(entry.first);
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

bool DataFileSet::changePassword(const QByteArray& newPlainLine, QString* error) const
{
    if (m_sealed)
        return false;
    // Every working copy, as it stands (so changes the data folder is still missing go along), with the
    // new line 1; all five reach the data folder in one set transaction or none does.
    std::array<QByteArray, kCount> plain;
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
        const bool atRestRead = LineFile::readRaw(atRestPath(f), &atRest).ok();
        if (const auto why = checkWorkingCopy(f, content, atRestRead ? QByteArrayView(atRest) : QByteArrayView())) {
            appendError(error, QStringLiteral("%1: %2").arg(workingPath(f), *why));
            return false;
        }
        const qsizetype firstEnd = content.indexOf("\r\n");
        plain[i] = newPlainLine + "\r\n" + (firstEnd < 0 ? QByteArray() : content.mid(firstEnd + 2));
        transaction.replace(fileName(f), Scrambler::scramble(plain[i]));
    }

    QString why;
    const SetTransaction::Outcome outcome = transaction.commit(&why);
    if (outcome == SetTransaction::Outcome::NothingChanged) {
        appendError(error, why);
        return false;
    }
    // From here the data folder holds the new password; the working copies follow it.
    bool ok = outcome == SetTransaction::Outcome::Committed;
    if (!ok)
        appendError(error, why);
    for (int i = 0; i < kCount; ++i) {
        const DataFile f = files()[i];
        if (!LineFile::writeContent(workingPath(f), plain[i], &why, transferPath())) {
            appendError(error, QStringLiteral("Writing %1: %2").arg(fileName(f), why));
            ok = false;
            continue;
        }
        noteOwnWrite(f);
        if (outcome == SetTransaction::Outcome::Committed)
            markInStep(f);
    }
    m_passwordLine = newPlainLine;
    return ok;
}
