/*
 * Turns the command line into one of three outcomes: an exit code to end with at once, options for
 * a headless export, or a data folder for the windowed run. runExport hands the export options to
 * ExportCommand and reports on the standard streams. run performs the windowed start in a fixed
 * order: signal watch, work folder and its lock, data folder, checks on the files read before the
 * set, the data-folder lock, crash recovery, then session, working set, first start and the event
 * loop. The std::function endFromOutside is the one piece of state the signal watch shares with
 * the rest of run, and it is replaced once Startup exists.
 */
#include "Program.h"

#include "app/FirstStart.h"
#include "app/Startup.h"
#include "common/Session.h"
#include "common/Version.h"
#include "online/MessageDialog.h"
#include "platform/Clock.h"
#include "platform/DesktopShell.h"
#include "platform/Network.h"
#include "platform/Places.h"
#include "platform/Prompter.h"
#include "platform/TerminationSignals.h"
#include "store/DataFileSet.h"
#include "store/LineFile.h"
#include "store/SetTransaction.h"
#include "store/WorkingSet.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QFile>
#include <QLockFile>

#include <cstdio>
#include <functional>

namespace {

// A message of the start-up, before any window: on standard error as well, for a start from a terminal.
int refuse(Prompter& prompter, const QString& text)
{
    std::fprintf(stderr, "kesenot: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    prompter.message(nullptr, text);
    // 1 is the exit code every refusal in run returns, so callers can simply return this value.
    return 1;
}

// Ends the run's event loop with 'code', also when the end is asked for before that loop runs (a signal that
// arrives while the windows are still being made): then the loop ends as soon as it starts.
void endEventLoop(int code)
{
    // QCoreApplication::exit does nothing while no event loop is running, so the queued call
    // repeats it; it is delivered once exec starts and ends that loop at once with the same code.
    QCoreApplication::exit(code);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

} // namespace

// Every early return sets exitCode: 2 for a usage error (the message and a hint go to standard
// error) and 0 after printing help or the version. Only the paths that reach the end leave it
// unset.
Program::CommandLine Program::parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("KESENOT, a personal accounting program: a monthly cash-flow ledger, installment purchases, "
                       "card statements and card details, kept in five scrambled files behind a password."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Keep the data files in <folder> instead of the default."),
                                     QStringLiteral("folder"));
    const QCommandLineOption exportFormat(
        QStringLiteral("export"),
        QStringLiteral("Export the data without a window, as <format> (csv or qif), and end. The password is read "
                       "from standard input."),
        QStringLiteral("format"));
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("Write the export to <path>: the file for one table, a folder for "
                                                   "several (ledger.csv, installments.csv, statements.csv)."),
                                    QStringLiteral("path"));
    const QCommandLineOption what(QStringLiteral("what"),
                                  QStringLiteral("What to export: ledger, installments, statements or all (the "
                                                 "default; the card sheet only from the window). QIF holds the "
                                                 "ledger and the statements."),
                                  QStringLiteral("table"), QStringLiteral("all"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(dataDir);
    parser.addOption(exportFormat);
    parser.addOption(output);
    parser.addOption(what);

    CommandLine result;
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "kesenot: %s\nTry 'kesenot --help'.\n", parser.errorText().toLocal8Bit().constData());
        result.exitCode = 2;
        return result;
    }
    if (parser.isSet(help)) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        result.exitCode = 0;
        return result;
    }
    if (parser.isSet(version)) {
        std::puts(KESENOT_VERSION);
        result.exitCode = 0;
        return result;
    }
    // Positional arguments are not accepted; only the first one is named in the message.
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "kesenot: unexpected argument '%s'\nTry 'kesenot --help'.\n",
                     parser.positionalArguments().first().toLocal8Bit().constData());
        result.exitCode = 2;
        return result;
    }
    result.dataFolder = parser.value(dataDir);

    // Sets exitCode to 2 on the shared result and returns a copy of it. A data folder already
    // stored in that result goes with it but is not used.
    const auto badArguments = [&result](const QString& text) {
        std::fprintf(stderr, "kesenot: %s\nTry 'kesenot --help'.\n", text.toLocal8Bit().constData());
        result.exitCode = 2;
        return result;
    };
    // Without --export, both --output and --what are usage errors; for example "kesenot --what
    // ledger" exits with 2.
    if (!parser.isSet(exportFormat)) {
        if (parser.isSet(output) || parser.isSet(what))
            return badArguments(QStringLiteral("--output and --what go with --export"));
        return result;
    }
    const QString format = parser.value(exportFormat);
    if (format != QLatin1String("csv") && format != QLatin1String("qif"))
        return badArguments(QStringLiteral("--export takes csv or qif, not '%1'").arg(format));
    // value() is empty both when --output is absent and when it is given an empty string, so both
    // cases fail here.
    if (parser.value(output).isEmpty())
        return badArguments(QStringLiteral("--export needs --output PATH"));
    ExportCommand::Options options;
    options.dataFolder = result.dataFolder;
    options.request.format = format == QLatin1String("csv") ? Exporter::Format::Csv : Exporter::Format::Qif;
    options.request.output = parser.value(output);
    // The table name is checked against the chosen format. When the result is empty the name is
    // invalid, and for QIF the message says which tables QIF holds; --what falls back to "all"
    // when absent.
    const auto tables = Exporter::tablesNamed(parser.value(what), options.request.format);
    if (!tables) {
        return badArguments(QStringLiteral("--what takes ledger, installments, statements or all%1, not '%2'")
                                .arg(options.request.format == Exporter::Format::Qif
                                         ? QStringLiteral(" (QIF holds the ledger and the statements only)")
                                         : QString(),
                                     parser.value(what)));
    }
    options.request.tables = *tables;
    result.exportOptions = options;
    return result;
}

int Program::runExport(const ExportCommand::Options& options)
{
    // The password reader is passed as a function, so ExportCommand asks for the password only
    // when it needs one.
    const ExportCommand::Outcome outcome = ExportCommand::run(options, RegionalRules::system(), QDate::currentDate(),
                                                              &ExportCommand::readPasswordFromStandardInput);
    // Notes go to standard error on success and on failure alike, before the outcome is looked at.
    for (const QString& note : outcome.notes)
        std::fprintf(stderr, "kesenot: %s\n", note.toLocal8Bit().constData());
    if (outcome.exitCode != 0) {
        std::fprintf(stderr, "kesenot: %s\n", outcome.message.toLocal8Bit().constData());
        return outcome.exitCode;
    }
    // Standard output gets only the written paths, one per line, so a script can read them.
    for (const QString& path : outcome.written)
        std::printf("%s\n", path.toLocal8Bit().constData());
    std::fflush(stdout);
    return 0;
}

int Program::run(const QString& dataFolder, Prompter& prompter, Clock& clock)
{
    // A request to end from outside (log-off, kill, Ctrl+C) is honoured from the first moment: before the
    // windows it ends whatever message is open; once they are up, it ends like Exit or CANCEL.
    std::function<void()> endFromOutside = [] {
        endEventLoop(1);
    };
    // The watch calls through a reference to endFromOutside, so the replacement further down
    // applies to later signals. endFromOutside is declared first, so it outlives the watch.
    TerminationSignals signalsWatch([&] { endFromOutside(); });

    // An empty --data-dir value means the default data folder.
    const Places places(dataFolder.isEmpty() ? Places::defaultDataFolder() : dataFolder, Places::defaultWorkFolder(),
                        Places::defaultStateFolder());
    if (const auto problem = places.prepareWorkFolder())
        return refuse(prompter, *problem);

    // tryLock(0) does not wait. A second copy using the same work folder is turned away before it
    // touches the data folder.
    QLockFile lock(places.workPath(QStringLiteral("kesenot.lock")));
    if (!lock.tryLock(0)) {
        return refuse(prompter, QStringLiteral("KESENOT is already running. Only one copy can work on the data "
                                               "files at a time; use the window that is already open."));
    }

    // The data folder is prepared only after the work-folder lock is held.
    if (const auto problem = places.prepareDataFolder())
        return refuse(prompter, *problem);

    // The files read before the set is checked: none may be anything but a plain file of the user's, or a read
    // could hang on a named pipe or follow a link elsewhere.
    for (const QString& name :
         {QStringLiteral(".kesenot.lock"), SetTransaction::journalName(), DataFileSet::settingsFileName()}) {
        // A reason from whyNotReadable refuses the start, naming the file and the reason.
        if (const auto why = LineFile::whyNotReadable(places.dataPath(name))) {
            return refuse(prompter, QStringLiteral("KESENOT cannot use the data folder %1: %2 there cannot be used: "
                                                   "%3. Remove it, then start KESENOT again. No data file was read "
                                                   "or changed.")
                                        .arg(places.dataFolder(), name, *why));
        }
    }

    // One writer per data folder, whichever session or work folder the other copy runs with.
    QLockFile dataLock(places.dataPath(QStringLiteral(".kesenot.lock")));
    // When tryLock succeeds, error() reports no error and neither branch runs. LockFailedError
    // means another process holds the lock. Any other error means the lock file could not be
    // written.
    if (!dataLock.tryLock(0) && dataLock.error() != QLockFile::LockFailedError) {
        return refuse(prompter, QStringLiteral("KESENOT cannot write its lock file in the data folder %1; the folder "
                                               "may be full or read-only. Make room there, then start KESENOT again. "
                                               "No data file was read or changed.")
                                    .arg(places.dataFolder()));
    }
    if (dataLock.error() == QLockFile::LockFailedError) {
        return refuse(prompter, QStringLiteral("Another copy of KESENOT is working on the data folder %1. Only one "
                                               "copy can work on the data files at a time; use the window that is "
                                               "already open.")
                                    .arg(places.dataFolder()));
    }

    // A change of several files cut short by a crash is finished (or, before it counted, undone) before
    // anything reads the set.
    QString recoveryError;
    // Recovery runs while the data lock is held, so no other copy can write during it. It also
    // runs before anything reads the set.
    if (!SetTransaction::recover(places.dataFolder(), &recoveryError)) {
        return refuse(prompter, QStringLiteral("KESENOT could not finish a change of the data files in %1 that was "
                                               "cut short. No data file was read or changed.\n%2")
                                    .arg(places.dataFolder(), recoveryError));
    }

    SystemPrinter printer;
    CurlNetwork network;
    SystemDesktopShell shell;
    // endEventLoop is handed to the session as its means of ending the run.
    Session session(places, RegionalRules::system(), clock, prompter, printer, network, shell, &endEventLoop);
    WorkingSet workingSet(session);

    QString error;
    // A false result with an empty error message does not stop the start; only a reported error
    // does.
    if (!FirstStart::createSuppliedSetIfEmpty(workingSet, session.rules(), &error) && !error.isEmpty())
        return refuse(prompter, QStringLiteral("KESENOT could not create a new set of data files in %1:\n%2")
                                    .arg(places.dataFolder(), error));

    // The online settings come from their own default path, whatever data folder was chosen.
    const OnlineSettings online = OnlineSettings::load(OnlineSettings::defaultPath());
    Startup startup(session, workingSet, online);
    // No plain working copy is left behind by an end from outside; changes the data folder refused are kept
    // aside for the next start.
    endFromOutside = [&] {
        if (startup.endFromOutside()) {
            std::fprintf(stderr, "kesenot: the data folder %s refused the last changes; they are kept in %s\n",
                         places.dataFolder().toLocal8Bit().constData(),
                         workingSet.keptFolder().toLocal8Bit().constData());
        }
    };
    // Hiding or closing every window, for instance to the tray, does not end the run; only an
    // explicit exit ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    startup.start();
    // exec returns the code given to QCoreApplication::exit, whichever path asked for the end.
    const int code = QApplication::exec();
    // Whatever ended the run, a message on its way to the author does not stay behind.
    QFile::remove(MessageDialog::messagePath(places));
    // The working set is ended only after the loop has stopped and every window has stopped using
    // it.
    workingSet.endRun();
    return code;
}
