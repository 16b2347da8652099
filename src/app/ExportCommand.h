#pragma once

#include "exchange/Exporter.h"
#include "platform/RegionalRules.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>

// The export from the command line: the set is opened as the program opens it (its files checked, the password
// compared or, for an encrypted set, every file opened with it), but read only: no backup, no working copy, no
// conversion, and the data folder's lock is held meanwhile, so no running program writes while it reads.
class ExportCommand
{
public:
    struct Options
    {
        QString dataFolder; // empty: the default
        Exporter::Request request;
    };
    struct Outcome
    {
        int exitCode = 1;
        QString message;     // on failure, why (the program's own words where it has them)
        QStringList written; // on success, the files written
        QStringList notes;
    };

    // 'readPassword' is asked once the set is known to be there and readable.
    static Outcome run(const Options& options, const RegionalRules& machineRules, const QDate& today,
                       const std::function<QByteArray()>& readPassword);

    // One line from standard input; on a terminal it asks on standard error and does not echo what is typed.
    static QByteArray readPasswordFromStandardInput();

    // The rules the set's files are written with, as its settings file (or the rules an encrypted set is bound to)
    // says: the machine's when they agree, else the stored separator and order with the date separator the
    // purchases' start dates use.
    static RegionalRules setRules(const QByteArray& settingsLines, const RegionalRules& machineRules,
                                  const QStringList& purchaseRecords);
};
