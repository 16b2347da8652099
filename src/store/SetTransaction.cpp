#include "SetTransaction.h"

#include "store/AtRestWriter.h"
#include "store/LineFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString pathIn(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

// Only plain names of this folder may stand in a journal.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// The renames of a journal, then its removal.
bool finishJournal(const QString& folder, const QStringList& names, QString* error)
{
    bool renamed = false;
    for (const QString& name : names) {
        const QString fresh = pathIn(folder, name + SetTransaction::newSuffix());
        if (!QFileInfo::exists(fresh))
            continue; // renamed before the interruption
        if (!AtRestWriter::rename(fresh, pathIn(folder, name), error))
            return false;
        renamed = true;
    }
    if (renamed && !AtRestWriter::syncFolder(folder, error))
        return false;
    return AtRestWriter::remove(pathIn(folder, SetTransaction::journalName()), error) &&
           AtRestWriter::syncFolder(folder, error);
}

} // namespace

SetTransaction::SetTransaction(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}

void SetTransaction::replace(const QString& name, const QByteArray& content)
{
    m_files.append({name, content});
}

QStringList SetTransaction::names() const
{
    QStringList out;
    for (const auto& file : m_files)
        out.append(file.first);
    return out;
}

SetTransaction::Outcome SetTransaction::commit(QString* error)
{
    // A change cut short earlier is completed before this one starts.
    if (!recover(m_dataFolder, error))
        return Outcome::NothingChanged;

    const auto abandon = [&] {
        for (const auto& file : m_files)
            AtRestWriter::remove(pathIn(m_dataFolder, file.first + newSuffix()), nullptr);
        return Outcome::NothingChanged;
    };
    for (const auto& file : m_files) {
        // A name taken by something that is not a file would stop a rename after the change counted.
        const QFileInfo target(pathIn(m_dataFolder, file.first));
        if (target.exists() && (!target.isFile() || target.isSymLink())) {
            if (error)
                *error = QStringLiteral("%1: it is not a file").arg(target.filePath());
            return abandon();
        }
        if (!AtRestWriter::writeSynced(pathIn(m_dataFolder, file.first + newSuffix()), file.second, error))
            return abandon();
    }
    if (!AtRestWriter::syncFolder(m_dataFolder, error))
        return abandon();
    if (!AtRestWriter::replace(pathIn(m_dataFolder, journalName()), LineFile::joinLines([&] {
                                   QList<QByteArray> lines;
                                   for (const QString& name : names())
                                       lines.append(QFile::encodeName(name));
                                   return lines;
                               }()),
                               error)) {
        // A journal that took its name although the folder sync failed still decides.
        if (QFileInfo::exists(pathIn(m_dataFolder, journalName())))
            return finishJournal(m_dataFolder, names(), error) ? Outcome::Committed : Outcome::CommittedButUnfinished;
        return abandon();
    }
    return finishJournal(m_dataFolder, names(), error) ? Outcome::Committed : Outcome::CommittedButUnfinished;
}

bool SetTransaction::recover(const QString& dataFolder, QString* error)
{
    const QString journal = pathIn(dataFolder, journalName());
    if (QFileInfo::exists(journal)) {
        const LineFile::ReadResult read = LineFile::read(journal);
        if (!read.ok()) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(journal, read.error);
            return false;
        }
        QStringList names;
        for (const QByteArray& line : read.lines) {
            const QString name = QFile::decodeName(line);
            if (isPlainName(name))
                names.append(name);
        }
        if (!finishJournal(dataFolder, names, error))
            return false;
    }
    // New files without a journal belong to a change that never happened, and so do the temporary files of a
    // single write cut short: neither ever took a data file's name.
    static const QRegularExpression writerTemporary(QStringLiteral("^\\.([A-Z]+\\.MDF|\\.kesenot-commit)\\.tmp$"));
    const QDir folder(dataFolder);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.endsWith(newSuffix()) && !writerTemporary.match(name).hasMatch())
            continue;
        if (!AtRestWriter::remove(folder.filePath(name), error))
            return false;
    }
    return true;
}
