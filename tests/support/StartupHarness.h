#pragma once

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "protection/PasswordCheckDialog.h"
#include "store/Scrambler.h"
#include "support/TestRun.h"
#include "support/Typing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// One run of the program in a test: the start-up chain up to the password window, and on to the main window.
class StartupHarness : public TestRun
{
public:
    using TestRun::TestRun;

    // A fresh run on the same folders, as after a restart.
    void restart()
    {
        startup.reset();
        workingSet.reset();
        session.reset();
        endCodes.clear();
        prompter.clear();
    }

    // Builds the run and takes the splash's timer step; true when the password window is up.
    bool startToPasswordWindow()
    {
        buildSession();
        startup = std::make_unique<Startup>(*session, *workingSet, online);
        startup->start();
        startup->showPasswordWindow();
        return passwordWindow() && passwordWindow()->isVisible();
    }

    bool logIn(const QString& password)
    {
        auto* text1 = passwordWindow()->findChild<QLineEdit*>(QStringLiteral("Text1"));
        text1->clear();
        typeText(text1, password);
        QTest::keyClick(text1, Qt::Key_Return);
        return mainWindow() && mainWindow()->isVisible();
    }

    PasswordCheckDialog* passwordWindow() const { return startup ? startup->passwordWindow() : nullptr; }
    MainWindow* mainWindow() const { return startup ? startup->mainWindow() : nullptr; }

    std::unique_ptr<Startup> startup;
};
