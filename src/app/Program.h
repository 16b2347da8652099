#pragma once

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
    };
    static CommandLine parseCommandLine(const QStringList& arguments);

    static int run(const QString& dataFolder, Prompter& prompter, Clock& clock);
};
