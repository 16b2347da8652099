#pragma once

#include "common/AmountText.h"
#include "common/MainState.h"
#include "common/Twips.h"
#include "store/Scrambler.h"
#include "support/TestRun.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <memory>

// A tab on its own, without the splash, the password window and the main window: the working copies of the set
// written for the test, the main window's state as the Load leaves it, and a window the size of a tab page.
class TabHarness : public TestRun
{
public:
    using TestRun::TestRun;

    // The working copies of the written set, as after the right password; false when they could not be made.
    bool open(const QByteArray& plainPassword = "kuzgun")
    {
        buildSession();
        state = MainState();
        state.separator = AmountText::machineSeparator(rules());
        state.dateOrder = rules().dayFirst() ? QStringLiteral("TUR") : QStringLiteral("ENG");
        workingSet->setPasswordLine(plainPassword);
        // What the main window shows the user, the prompter records.
        QObject::connect(workingSet.get(), &WorkingSet::problem, &window, [this](const QString& message) {
            static_cast<Prompter&>(prompter).message(&window, message);
        });
        QString error;
        return workingSet->makeWorkingCopies(&error);
    }

    // The tab, built and read the way the main window builds and reads it, in a shown window.
    template <typename Tab, typename... Extra> Tab* build(Extra&... extra)
    {
        window.setFixedSize(Twips::px(13275), Twips::px(10680));
        auto* tab = new Tab(*session, *workingSet, extra..., &window);
        window.show();
        return tab;
    }

    // A tab that shows a model: built on the session and 'args' (its model, and the state where it takes one), in
    // a shown window. The model is read before, as the main window's Load reads it.
    template <typename Tab, typename... Args> Tab* buildShowing(Args&... args)
    {
        window.setFixedSize(Twips::px(13275), Twips::px(10680));
        auto* tab = new Tab(*session, args..., &window);
        window.show();
        return tab;
    }

    MainState state;
    QWidget window;
};
