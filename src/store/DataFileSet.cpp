#include "DataFileSet.h"

#include "store/Scrambler.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    const QList<QByteArray> lines = {Scrambler::scramble(initialPassword().toLatin1())};
    for (DataFile f : files()) {
        QString why;
        if (!LineFile::write(atRestPath(f), lines, &why)) {
            appendError(error, QStringLiteral("%1: %2").arg(atRestPath(f), why));
            return false;
        }
    }
    return true;
}

bool DataFileSet::DESIFRELE(QString* error) const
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
            appendError(error, QStringLiteral("%1: %2").arg(workingPath(f), why));
            ok = false;
            continue;
        }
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
        appendError(error, QStringLiteral("%1: %2").arg(workingPath(file), why));
        return false;
    }
    return true;
}

bool DataFileSet::SIFRELE(QString* error) const
{
    struct Pending
    {
        DataFile file;
        std::unique_ptr<QSaveFile> out;
    };
    std::vector<Pending> pending;
    if (m_sealed)
        return false;
    bool ok = true;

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
            appendError(error, QStringLiteral("%1: %2").arg(workingPath(f), working.error));
            ok = false;
            continue;
        }
        // Line ends map to themselves, so a file in the program's own CR LF form scrambles in one pass.
        const QByteArray content =
            LineFile::isCrLfText(plain)
                ? Scrambler::scramble(plain)
                : LineFile::joinLines(mapLines(LineFile::splitLines(plain), &Scrambler::scramble));
        QFile current(atRestPath(f));
        if (current.open(QIODevice::ReadOnly) && current.readAll() == content) {
            unchanged.push_back(f);
            continue;
        }

        auto out = std::make_unique<QSaveFile>(atRestPath(f));
        if (!out->open(QIODevice::WriteOnly)) {
            appendError(error, QStringLiteral("%1: %2").arg(atRestPath(f), out->errorString()));
            ok = false;
            break;
        }
        out->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (out->write(content) != content.size()) {
            appendError(error, QStringLiteral("%1: %2").arg(atRestPath(f), out->errorString()));
            out->cancelWriting();
            ok = false;
            break;
        }
        pending.push_back({f, std::move(out)});
    }

    if (!ok) {
        // Nothing replaces anything when one file could not be prepared.
        for (auto& p : pending)
            p.out->cancelWriting();
        return false;
    }
    for (auto& p : pending) {
        if (!p.out->commit()) {
            appendError(error, QStringLiteral("%1: %2").arg(atRestPath(p.file), p.out->errorString()));
            ok = false;
            continue;
        }
        markInStep(p.file);
    }
    for (DataFile f : unchanged)
        markInStep(f);
    return ok;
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
        appendError(error, QStringLiteral("%1: %2").arg(workingPath(file), why));
        return false;
    }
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
        appendError(error, QStringLiteral("%1: %2").arg(workingPath(file), why));
        return false;
    }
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
    std::array<QList<QByteArray>, kCount> before;
    for (int i = 0; i < kCount; ++i) {
        const DataFile f = files()[i];
        LineFile::ReadResult working = readWorkingCopy(f);
        if (!working.ok()) {
            appendError(error, QStringLiteral("%1: %2").arg(workingPath(f), working.status == LineFile::Status::NotFound
                                                                                ? QStringLiteral("file not found")
                                                                                : working.error));
            return false;
        }
        before[i] = working.lines;
    }

    const auto tempPath = [this](int i) {
        return transferPath() + QLatin1Char('.') + QString::number(i + 1);
    };
    const auto removeTemps = [&] {
        for (int i = 0; i < kCount; ++i)
            QFile::remove(tempPath(i));
    };

    // Every new working copy is written completely before the first one replaces its file.
    for (int i = 0; i < kCount; ++i) {
        QList<QByteArray> lines = before[i];
        if (lines.isEmpty())
            lines.append(newPlainLine);
        else
            lines[0] = newPlainLine;
        QString why;
        if (!LineFile::writeTemporary(tempPath(i), lines, &why)) {
            appendError(error, QStringLiteral("%1: %2").arg(tempPath(i), why));
            removeTemps();
            return false;
        }
    }

    const auto restore = [&](int count) {
        for (int i = 0; i < count; ++i)
            LineFile::write(workingPath(files()[i]), before[i], nullptr, transferPath());
    };

    for (int i = 0; i < kCount; ++i) {
        QString why;
        if (!LineFile::replaceWith(tempPath(i), workingPath(files()[i]), &why)) {
            appendError(error, QStringLiteral("%1: %2").arg(workingPath(files()[i]), why));
            removeTemps();
            restore(i);
            return false;
        }
    }

    if (!SIFRELE(error)) {
        restore(kCount);
        SIFRELE();
        return false;
    }
    return true;
}
