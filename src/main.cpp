/*
 * Starts the program in two stages. A console-only application object reads the command line, and
 * it may run an export and quit. Otherwise a full graphical application is built, and the main
 * program runs with a message-box prompter and the system clock.
 */
#include "app/AppStyle.h"
#include "app/Program.h"
#include "common/Version.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Answered on the terminal, without a display.
    Program::CommandLine commandLine;
    {
        // The scope ends this object before the QApplication below is made, because only one
        // application object may exist at a time.
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("kesenot"));
        commandLine = Program::parseCommandLine(QCoreApplication::arguments());
        // The export needs no window: it runs on the terminal and ends.
        if (!commandLine.exitCode && commandLine.exportOptions)
            return Program::runExport(*commandLine.exportOptions);
    }
    // If the command-line parse set an exit code (and no export ran), the program ends here,
    // before any window is built.
    if (commandLine.exitCode)
        return *commandLine.exitCode;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kesenot"));
    QApplication::setApplicationVersion(QStringLiteral(KESENOT_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("io.github.kesenot.KESENOT"));
    AppStyle::apply();
    MessageBoxPrompter prompter;
    SystemClock clock;
    return Program::run(commandLine.dataFolder, prompter, clock);
}
