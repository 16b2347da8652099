#include "Program.h"

#include "app/Context.h"
#include "app/FirstStart.h"
#include "app/Startup.h"
#include "platform/Clock.h"
#include "platform/DesktopShell.h"
#include "platform/Network.h"
#include "platform/Places.h"
#include "platform/Prompter.h"
#include "platform/TerminationSignals.h"
#include "store/Backups.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLockFile>

#include <cstdio>

namespace {

// A message of the start-up, before any window: on standard error as well, for a start from a terminal.
int refuse(Prompter& prompter, const QString& text)
{
    std::fprintf(stderr, "kesenot: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    prompter.message(nullptr, text);
    return 1;
}

} // namespace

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
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(dataDir);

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
        std::puts("1.7");
        result.exitCode = 0;
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "kesenot: unexpected argument '%s'\nTry 'kesenot --help'.\n",
                     parser.positionalArguments().first().toLocal8Bit().constData());
        result.exitCode = 2;
        return result;
    }
    result.dataFolder = parser.value(dataDir);
    return result;
}

int Program::run(const QString& dataFolder, Prompter& prompter, Clock& clock)
{
    const Places places(dataFolder.isEmpty() ? Places::defaultDataFolder() : dataFolder, Places::defaultWorkFolder());
    if (const auto problem = places.prepareWorkFolder())
        return refuse(prompter, *problem);

    QLockFile lock(places.workPath(QStringLiteral("kesenot.lock")));
    if (!lock.tryLock(0)) {
        return refuse(prompter, QStringLiteral("KESENOT is already running. Only one copy can work on the data "
                                               "files at a time; use the window that is already open."));
    }

    if (const auto problem = places.prepareDataFolder())
        return refuse(prompter, *problem);

    SystemPrinter printer;
    CurlNetwork network;
    SystemDesktopShell shell;
    Context context(places, RegionalRules::system(), clock, prompter, printer,
                    [](int exitCode) { QCoreApplication::exit(exitCode); });
    context.network = &network;
    context.shell = &shell;
    context.online = OnlineSettings::load(OnlineSettings::defaultPath());

    QString error;
    if (!FirstStart::createSuppliedSetIfEmpty(context.set, context.rules, &error) && !error.isEmpty())
        return refuse(prompter, QStringLiteral("KESENOT could not create a new set of data files in %1:\n%2")
                                    .arg(places.dataFolder(), error));

    // Today's copy of the set, before anything of this run can change it; a failure costs no data.
    if (!Backups::makeDaily(context.set, clock.today(), &error))
        std::fprintf(stderr, "kesenot: today's backup could not be made: %s\n", error.toLocal8Bit().constData());

    Startup startup(context);
    // A request to end from outside (log-off, kill, Ctrl+C) ends like Exit or CANCEL: no plain working
    // copy is left behind.
    TerminationSignals signalsWatch([&context] {
        context.set.deleteWorkingCopies();
        context.endProgram(0);
    });
    QApplication::setQuitOnLastWindowClosed(false);
    startup.start();
    const int code = QApplication::exec();
    context.set.deleteWorkingCopies();
    return code;
}
