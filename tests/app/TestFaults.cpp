// Faults from outside while the program runs: a working copy removed, a work folder whose writes stop
// part-way, a data folder that refuses writes. The user is told, the program goes on, and the data folder
// keeps its last good content.
#include "app/AppStyle.h"
#include "installments/InstallmentEntry.h"
#include "installments/InstallmentTab.h"
#include "ledger/LedgerTab.h"
#include "platform/ColumnList.h"
#include "support/LedgerBlock.h"
#include "support/ModalDriver.h"
#include "support/StartupHarness.h"

#include <QDir>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using Lines = QList<QByteArray>;

namespace {

struct Run
{
    StartupHarness h;
    anapencere* main = nullptr;

    explicit Run(const Lines& ledger = {}, const Lines& purchases = {})
    {
        h.writeSet("kuzgun", {ledger, purchases});
        h.writeSettings(",", "gg/aa/yyyy");
        h.clock.set(QDateTime(QDate(2008, 3, 10), QTime(9, 0)));
        if (h.startToPasswordWindow() && h.logIn(QStringLiteral("kuzgun")))
            main = h.mainWindow();
    }

    // Types an incoming entry for a day of the shown month through the day entry window.
    void enter(int day, const QString& description, const QString& amount)
    {
        ColumnList* list = main->ledger()->descriptionList(LedgerTab::Side::Incoming);
        list->setCurrentRow(day - 1, QItemSelectionModel::ClearAndSelect);
        onNextModal([=](QWidget* w) {
            w->findChild<QLineEdit*>(QStringLiteral("AÇIKLAMA"))->setText(description);
            auto* total = w->findChild<QLineEdit*>(QStringLiteral("TOTAL"));
            total->setText(amount);
            QTest::keyClick(total, Qt::Key_Return);
        });
        QTest::keyClick(list, Qt::Key_Return);
    }
    Lines atRest(DataFile f) const { return TempFolders::unscrambledLines(h.set().atRestPath(f)); }
};

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppStyle::apply(); }

    void workingCopyRemovedFromOutside()
    {
        Run r(ledgerBlock("TARIH20082", {{"kept", "5", "", ""}}));
        r.enter(1, QStringLiteral("first"), QStringLiteral("1"));
        QFile::remove(r.h.set().workingPath(DataFile::DATA));
        r.enter(2, QStringLiteral("second"), QStringLiteral("2"));
        QCOMPARE(r.h.prompter.shown.size(), 1);
        QVERIFY(r.h.prompter.texts().first().contains(QLatin1String("DATA.MDF was removed")));
        const Lines data = r.atRest(DataFile::DATA);
        // The month of February is still there, and March holds both days.
        QCOMPARE(data.mid(0, 3), (Lines{"kuzgun", "TARIH20082", "kept"}));
        QCOMPARE(data.mid(127, 6), (Lines{"first", "1", "", "", "second", "2"}));
        QVERIFY(r.h.endCodes.isEmpty());

        // A purchase added after its file went away joins the ones saved before.
        Run p({}, {"tv", "20.01.2008 ", "1200", "12"});
        QFile::remove(p.h.set().workingPath(DataFile::TAKSIT));
        onNextModal([](QWidget* w) {
            auto* window = static_cast<InstallmentEntry*>(w);
            window->Text1()->setText(QStringLiteral("bike"));
            window->Text2()->setText(QStringLiteral("250"));
            window->Text3()->setText(QStringLiteral("5"));
            window->Command1Click();
        });
        QTest::mouseClick(p.main->installments()->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(p.atRest(DataFile::TAKSIT),
                 (Lines{"kuzgun", "tv", "20.01.2008 ", "1200", "12", "bike", "10.03.2008 ", "250", "5"}));
    }

    void workFolderWritesStopPartWay()
    {
        Lines ledger;
        for (int m = 1; m <= 12; ++m)
            ledger += ledgerBlock("TARIH2007" + QByteArray::number(m), {{"some text to fill the file", "100", "", ""}});
        Run r(ledger);
        const QByteArray working = TempFolders::readAll(r.h.set().workingPath(DataFile::DATA));
        const Lines atRest = r.atRest(DataFile::DATA);

        // Files may not grow past 1 KiB from here: the rewrite of DATA.MDF stops part-way.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit small = before;
        small.rlim_cur = 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        r.enter(3, QStringLiteral("lost"), QStringLiteral("3"));
        setrlimit(RLIMIT_FSIZE, &before);

        QCOMPARE(r.h.prompter.shown.size(), 1);
        QVERIFY(r.h.prompter.texts().first().startsWith(QLatin1String("This change could not be saved")));
        QCOMPARE(TempFolders::readAll(r.h.set().workingPath(DataFile::DATA)), working);
        QVERIFY(!QFile::exists(r.h.set().transferPath()));
        QCOMPARE(r.atRest(DataFile::DATA), atRest);
        QVERIFY(r.h.endCodes.isEmpty());

        // Once the writes go through again, the next change is saved as usual.
        r.h.prompter.clear();
        r.enter(3, QStringLiteral("saved"), QStringLiteral("3"));
        QVERIFY(r.h.prompter.shown.isEmpty());
        QVERIFY(r.atRest(DataFile::DATA).contains("saved"));
    }

    void dataFolderRefusesWrites()
    {
        Run r;
        r.enter(1, QStringLiteral("before"), QStringLiteral("1"));
        const Lines saved = r.atRest(DataFile::DATA);
        // The data folder is taken away and a plain file stands in its place: nothing can be written there.
        const QString data = r.h.tmp.dataFolder();
        const QString aside = r.h.tmp.root() + QStringLiteral("/aside");
        QVERIFY(QDir().rename(data, aside));
        TempFolders::writeAll(data, "not a folder");

        r.enter(2, QStringLiteral("during"), QStringLiteral("2"));
        r.enter(3, QStringLiteral("again"), QStringLiteral("3"));
        QCOMPARE(r.h.prompter.shown.size(), 1); // told once, not at every change
        QVERIFY(r.h.prompter.texts().first().startsWith(QLatin1String("The last change could not be saved")));
        QVERIFY(r.h.endCodes.isEmpty());
        QCOMPARE(TempFolders::unscrambledLines(aside + QStringLiteral("/DATA.MDF")), saved);

        // The folder comes back: the next change brings every change since into it.
        QFile::remove(data);
        QVERIFY(QDir().rename(aside, data));
        r.enter(4, QStringLiteral("after"), QStringLiteral("4"));
        const Lines now = r.atRest(DataFile::DATA);
        for (const char* text : {"before", "during", "again", "after"})
            QVERIFY2(now.contains(text), text);
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden).size(), 6); // no temporary file left
    }

    void readOnlyDataFolder()
    {
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders; the test above covers the refusal");
        Run r;
        const Lines saved = r.atRest(DataFile::DATA);
        QFile::setPermissions(r.h.tmp.dataFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        r.enter(1, QStringLiteral("during"), QStringLiteral("1"));
        QFile::setPermissions(r.h.tmp.dataFolder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(r.h.prompter.shown.size(), 1);
        QCOMPARE(r.atRest(DataFile::DATA), saved);
    }
};

QTEST_MAIN(TestFaults)
#include "TestFaults.moc"
