#pragma once

#include "common/Session.h"
#include "online/OnlineSettings.h"
#include "platform/Printer.h"
#include "store/DataFileSet.h"
#include "store/WorkingSet.h"
#include "support/FakeClock.h"
#include "support/FakeOnline.h"
#include "support/RecordingPrompter.h"
#include "support/TempFolders.h"

#include <QList>

#include <memory>

// What every run of the program in a test has: temporary folders, a fake clock, recorded message boxes, fake
// online services, pages printed to PDF files, and the session and working set once the run is built.
class TestRun
{
public:
    explicit TestRun(RegionalRules rules = RegionalRules(',', true, QStringLiteral("dd.MM.yyyy")))
        : m_rules(std::move(rules))
    {}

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

    DataFileSet set() const { return DataFileSet(tmp.places()); }
    bool anyWorkingCopy() const
    {
        for (DataFile f : DataFileSet::files()) {
            if (QFile::exists(set().workingPath(f)))
                return true;
        }
        return false;
    }
    const RegionalRules& rules() const { return m_rules; }

    // The session and the working set of a new run on these folders.
    void buildSession()
    {
        workingSet.reset();
        session = std::make_unique<Session>(tmp.places(), m_rules, clock, prompter, printer, *net, shell,
                                            [this](int code) { endCodes.append(code); });
        workingSet = std::make_unique<WorkingSet>(*session);
    }
    // A new run whose working copies are made, as after the right password; false when they could not be made.
    bool openWorkingCopies(const QByteArray& plainPassword = "kuzgun")
    {
        buildSession();
        workingSet->setPasswordLine(plainPassword);
        QString error;
        return workingSet->makeWorkingCopies(&error);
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
    OnlineSettings online = [] {
        OnlineSettings settings;
        settings.updateServer = QUrl(QStringLiteral("http://updates.invalid"));
        return settings;
    }();
    QList<int> endCodes;
    std::unique_ptr<Session> session;
    std::unique_ptr<WorkingSet> workingSet;

private:
    RegionalRules m_rules;
};
