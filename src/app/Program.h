#pragma once

#include "app/ExportCommand.h"

#include <QStringList>

#include <optional>

class Clock;
class Prompter;

// Everything main() does: the command line, the folders, the one running copy, the first start, and the
// start-up chain up to the end of the run.
class Program
{
public:
    // --help, --version and a wrong command line are answered before any window can start: the exit code,
    // or nothing when the program is to run (with the data folder asked for, if any).
    struct CommandLine
    {
        std::optional<int> exitCode;
        QString dataFolder;
        // --export: the set is exported without a window, and the program ends.
        std::optional<ExportCommand::Options> exportOptions;
    };
    static CommandLine parseCommandLine(const QStringList& arguments);

    // The export of the command line: the password from standard input, the outcome on standard output and error.
    static int runExport(const ExportCommand::Options& options);

    static int run(const QString& dataFolder, Prompter& prompter, Clock& clock);
};
