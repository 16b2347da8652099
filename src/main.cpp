#include "app/AppStyle.h"
#include "app/Program.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kesenot"));
    QApplication::setApplicationVersion(QStringLiteral("1.7"));
    AppStyle::apply();
    MessageBoxPrompter prompter;
    SystemClock clock;
    return Program::run(QApplication::arguments(), prompter, clock);
}
