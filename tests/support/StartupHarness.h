#pragma once

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "common/Session.h"
#include "store/PasswordCheckDialog.h"
#include "store/Scrambler.h"
#include "store/WorkingSet.h"
#include "support/FakeClock.h"
#include "support/FakeOnline.h"
#include "support/RecordingPrompter.h"
#include "support/TempFolders.h"
#include "support/Typing.h"

#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTest>

#include <memory>

// One run of the program in a test: temporary folders, a fake clock, recorded message boxes, and the
// start-up chain up to the password window.
class StartupHarness
{
public:
    explicit StartupHarness(RegionalRules rules = RegionalRules(',', true, QStringLiteral("dd.MM.yyyy")))
        : m_rules(std::move(rules))
    {}

    // A fresh run on the same folders, as after a restart.
    void restart()
    {
        startup.reset();
        workingSet.reset();
        session.reset();
        endCodes.clear();
        prompter.clear();
    }

    void writeSet(const QByteArray& plainPassword, const QList<QList<QByteArray>>& records = {})
    {
        const DataFileSet set(tmp.places());
        for (int i = 0; i < DataFileSet::kCount; ++i) {
            QList<QByteArray> lines{plainPassword};
            lines += records.value(i);
            TempFolders::writeScrambled(set.atRestPath(DataFileSet::files()[i]), lines);
        }
    }
    void writeSettings(const QByteArray& separator, const QByteArray& order)
    {
        TempFolders::writeAll(tmp.places().dataPath(QStringLiteral("AYIRAC.MDF")), separator + "\r\n" + order + "\r\n");
    }
    // A supplied set for the rules of this machine.
    void writeSuppliedSet()
    {
        writeSet("kuzgun");
        writeSettings(m_rules.decimalSeparator() == QLatin1Char(',') ? "," : ".",
                      m_rules.dayFirst() ? "gg/aa/yyyy" : "aa/gg/yyyy");
    }

    // Builds the run and takes the splash's passwordTimer step; true when the password window is up.
    bool startToPasswordWindow()
    {
        session = std::make_unique<Session>(tmp.places(), m_rules, clock, prompter, printer, *net, shell,
                                            [this](int code) { endCodes.append(code); });
        workingSet = std::make_unique<WorkingSet>(*session);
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
    DataFileSet set() const { return DataFileSet(tmp.places()); }

    bool anyWorkingCopy() const
    {
        for (DataFile f : DataFileSet::files()) {
            if (QFile::exists(set().workingPath(f)))
                return true;
        }
        return false;
    }

    TempFolders tmp;
    FakeClock clock;
    RecordingPrompter prompter;
    FakeNetwork network;
    FakeShell shell;
    // The network the run uses; a test may hand it a real one before the start.
    Network* net = &network;
    // Pages go to PDF files in the temporary folder.
    SystemPrinter printer{tmp.root() + QStringLiteral("/printed")};
    QList<int> endCodes;
    OnlineSettings online = [] {
        OnlineSettings settings;
        settings.updateServer = QUrl(QStringLiteral("http://updates.invalid"));
        return settings;
    }();
    std::unique_ptr<Session> session;
    std::unique_ptr<WorkingSet> workingSet;
    std::unique_ptr<Startup> startup;

private:
    RegionalRules m_rules;
};
