#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// A change that replaces several files of the data folder at once, so that a kill at any moment leaves the
// old files or the new ones, never a mix: every new file is written and synced as <NAME>.new, then the
// journal naming them is written; from that moment the change has happened, and the renames that follow are
// finished by the next start if they are cut short.
class SetTransaction
{
public:
    static QString journalName() { return QStringLiteral(".kesenot-commit"); }
    static QString newSuffix() { return QStringLiteral(".new"); }

    explicit SetTransaction(QString dataFolder);

    // 'name' is a file name in the data folder.
    void replace(const QString& name, const QByteArray& content);
    bool isEmpty() const { return m_files.isEmpty(); }
    QStringList names() const;

    // False with nothing changed when a step before the journal failed. A failure after it still counts as
    // done: 'error' says so, and finish() or the next start completes the renames.
    enum class Outcome
    {
        Committed,
        NothingChanged,
        CommittedButUnfinished
    };
    Outcome commit(QString* error);

    // Brings the folder to a whole state: a journal is finished, .new files without one are removed. Runs at
    // every start before anything reads the set, and before every later change.
    static bool recover(const QString& dataFolder, QString* error);

private:
    QString m_dataFolder;
    QList<std::pair<QString, QByteArray>> m_files;
};
