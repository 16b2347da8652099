// Faults from outside while the program runs: a working copy removed or changed, a work folder whose writes
// stop part-way, a full or read-only data folder, a writer that fails at any step. The user is told, the main
// window marks the data folder as behind, the program goes on and does not end without asking, and the data
// folder keeps its last good content.
#include "app/AppStyle.h"
#include "common/ColumnList.h"
#include "common/Version.h"
#include "installments/InstallmentTab.h"
#include "installments/PurchaseAddDialog.h"
#include "installments/PurchaseEditDialog.h"
#include "ledger/LedgerTab.h"
#include "store/AtRestWriter.h"
#include "store/Backups.h"
#include "support/LedgerBlock.h"
#include "support/ModalDriver.h"
#include "support/Mount.h"
#include "support/StartupHarness.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QSystemTrayIcon>
#include <QTabWidget>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

using Lines = QList<QByteArray>;

namespace {

struct Run
{
    StartupHarness h;
    // A file system mounted over the data folder, when the test asks for one; it goes before the folders.
    std::unique_ptr<Mount> mount;
    MainWindow* main = nullptr;

    explicit Run(const Lines& ledger = {}, const Lines& purchases = {}, const QStringList& mountOptions = {})
    {
        if (!mountOptions.isEmpty()) {
            mount = std::make_unique<Mount>(h.tmp.dataFolder(), mountOptions);
            if (!mount->isMounted())
                return;
        }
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
    // Where the window shows that the data folder is behind: "behind" when the red line, the caption and the
    // tray icon's tip all say so, "saved" when none does, "mixed" otherwise.
    QString savedState() const
    {
        const QString caption = QStringLiteral("KESENOT v" KESENOT_VERSION);
        const QString notSaved = caption + QStringLiteral(" - NOT SAVED");
        const auto* tray = main->findChild<QSystemTrayIcon*>();
        const QList<bool> says = {main->findChild<QLabel*>(QStringLiteral("dataFolderBehind"))->isVisible(),
                                  main->windowTitle() == notSaved, tray && tray->toolTip() == notSaved};
        if (!says.contains(false))
            return QStringLiteral("behind");
        if (!says.contains(true) && main->windowTitle() == caption && tray && tray->toolTip() == caption)
            return QStringLiteral("saved");
        return QStringLiteral("mixed");
    }
    bool behindShown() const { return savedState() == QLatin1String("behind"); }
    bool savedShown() const { return savedState() == QLatin1String("saved"); }
    // Exit from the menu; true when the program ended.
    bool exit()
    {
        main->findChild<QAction*>(QStringLiteral("cikis"))->trigger();
        return !h.endCodes.isEmpty();
    }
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
            window->descriptionBox()->setText(QStringLiteral("bike"));
            window->amountBox()->setText(QStringLiteral("250"));
            window->countBox()->setText(QStringLiteral("5"));
            window->confirm();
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
        // The file that failed, and the system's reason in English, whatever the user's language.
        QVERIFY2(r.h.prompter.texts().first().endsWith(
                     QStringLiteral("Writing DATA.MDF: %1: File too large").arg(r.h.set().transferPath())),
                 qPrintable(r.h.prompter.texts().first()));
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

    // The red line covers no part of a tab that is in sight: in the strip under the tabs when the window shows
    // all its contents, in a row of its own below them when a small screen cuts them.
    void notSavedLineCoversNoTab_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("contents whole") << false;
        QTest::newRow("contents cut") << true;
    }

    void notSavedLineCoversNoTab()
    {
        QFETCH(bool, cut);
        Run r;
        auto* scroll = r.main->findChild<QScrollArea*>(QStringLiteral("contents"));
        const QWidget* contents = scroll->widget();
        const QSize extra = r.main->size() - scroll->size();
        r.main->resize(cut ? QSize(contents->width() + 40, contents->height() * 3 / 4) + extra
                           : contents->size() + extra);
        const QString data = r.h.tmp.dataFolder();
        QVERIFY(QDir().rename(data, r.h.tmp.root() + QStringLiteral("/aside")));
        TempFolders::writeAll(data, "not a folder");
        r.enter(2, QStringLiteral("during"), QStringLiteral("2"));
        QVERIFY(r.behindShown());
        QCoreApplication::processEvents();

        QCOMPARE(scroll->height() < contents->height(), cut);
        const auto* line = r.main->findChild<QLabel*>(QStringLiteral("dataFolderBehind"));
        const QRect lineRect(line->mapTo(scroll, QPoint()), line->size());
        const auto* tabs = r.main->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        const QRect tabsInSight =
            QRect(tabs->mapTo(scroll, QPoint()), tabs->size()).intersected(scroll->viewport()->geometry());
        QVERIFY(scroll->rect().contains(lineRect));
        QVERIFY2(!lineRect.intersects(tabsInSight), qPrintable(QStringLiteral("line %1,%2 %3x%4 over the tabs")
                                                                   .arg(lineRect.x())
                                                                   .arg(lineRect.y())
                                                                   .arg(lineRect.width())
                                                                   .arg(lineRect.height())));
        QVERIFY(lineRect.width() >= scroll->viewport()->width() / 2);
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

    // The data folder is a 64 KiB tmpfs that fills up: a day entry must not put an empty file in place of
    // DATA.MDF, and the next start must open the set.
    void fullDataFolder()
    {
        Run r(ledgerBlock("TARIH20082", {{"kept", "5", "", ""}}), {}, Mount::tmpfs(QStringLiteral("64k")));
        if (!r.mount->isMounted())
            QSKIP("no tmpfs can be mounted here; failingWriter fails the writer at each step instead");
        QVERIFY(r.main);
        const QByteArray saved = TempFolders::readAll(r.h.set().atRestPath(DataFile::DATA));
        const QString filler = r.h.tmp.dataFolder() + QStringLiteral("/filler");
        Mount::fill(filler);

        r.enter(1, QStringLiteral("no room"), QStringLiteral("1"));
        QCOMPARE(TempFolders::readAll(r.h.set().atRestPath(DataFile::DATA)), saved);
        QCOMPARE(r.h.prompter.shown.size(), 1);
        QVERIFY(r.h.prompter.texts().first().startsWith(QLatin1String("The last change could not be saved")));
        QVERIFY(r.h.prompter.texts().first().contains(QLatin1String("No space left on device")));
        QVERIFY(r.behindShown());
        QVERIFY(QDir(r.h.tmp.dataFolder()).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden).isEmpty());

        // Room again: the next change brings both entries in, and the mark goes.
        QFile::remove(filler);
        r.enter(2, QStringLiteral("room again"), QStringLiteral("2"));
        QVERIFY(r.savedShown());
        QVERIFY(r.atRest(DataFile::DATA).contains("no room"));
        QVERIFY(r.atRest(DataFile::DATA).contains("room again"));
        QVERIFY(r.exit());

        r.h.restart();
        QVERIFY(r.h.startToPasswordWindow() && r.h.logIn(QStringLiteral("kuzgun")));
        QVERIFY(r.h.mainWindow()->ledger()->descriptionList(LedgerTab::Side::Incoming)->rowText(0) ==
                QLatin1String("no room"));
        r.h.mainWindow()->shutdown();
    }

    // The writer fails at each of its steps in turn, as a disk may: the old file stays whole, nothing
    // temporary is left, the user is told, and the next change saves everything.
    void failingWriter_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("code");
        QTest::newRow("create") << int(AtRestWriter::Step::Create) << ENOSPC;
        QTest::newRow("write, half written") << int(AtRestWriter::Step::Write) << ENOSPC;
        QTest::newRow("flush to disk") << int(AtRestWriter::Step::Sync) << EIO;
        QTest::newRow("close") << int(AtRestWriter::Step::Close) << EIO;
        QTest::newRow("rename") << int(AtRestWriter::Step::Rename) << EROFS;
        QTest::newRow("folder sync") << int(AtRestWriter::Step::SyncFolder) << EIO;
    }
    void failingWriter()
    {
        QFETCH(int, step);
        QFETCH(int, code);
        Run r(ledgerBlock("TARIH20082", {{"kept", "5", "", ""}}));
        const Lines saved = r.atRest(DataFile::DATA);
        AtRestWriter::setFaultHook([&](AtRestWriter::Step at, const QString&) { return int(at) == step ? code : 0; });
        r.enter(1, QStringLiteral("during"), QStringLiteral("1"));
        AtRestWriter::setFaultHook({});

        const Lines now = r.atRest(DataFile::DATA);
        // Once renamed, the new file is whole; the failed folder sync is still told, since it may not last.
        QVERIFY(now == saved || (step == int(AtRestWriter::Step::SyncFolder) && now.contains("during")));
        QCOMPARE(r.h.prompter.shown.size(), 1);
        QVERIFY(r.h.prompter.texts().first().contains(QString::fromLocal8Bit(std::strerror(code))));
        QVERIFY(r.behindShown());
        QCOMPARE(QDir(r.h.tmp.dataFolder()).entryList(QDir::Files | QDir::Hidden).size(), 6);

        r.enter(2, QStringLiteral("after"), QStringLiteral("2"));
        QVERIFY(r.savedShown());
        QCOMPARE(r.h.prompter.shown.size(), 1);
        for (const char* text : {"kept", "during", "after"})
            QVERIFY2(r.atRest(DataFile::DATA).contains(text), text);
    }

    // A read-only data folder (a read-only mount; as root, permissions do not stop writes): every change is
    // marked as missing there, Exit asks, and the working copies stay until the user chooses.
    void readOnlyDataFolderIsNeverSilent()
    {
        Run r;
        Mount bind(r.h.tmp.dataFolder(), {QStringLiteral("--bind"), r.h.tmp.dataFolder()});
        const bool mounted = bind.isMounted() && bind.run({QStringLiteral("-o"), QStringLiteral("remount,bind,ro")});
        if (!mounted) { // the writer answers as a read-only file system does
            qInfo("no read-only mount here: the writer's fault seam stands in for it");
            AtRestWriter::setFaultHook([](AtRestWriter::Step, const QString&) { return EROFS; });
        }
        const Lines saved = r.atRest(DataFile::DATA);

        r.enter(1, QStringLiteral("first"), QStringLiteral("1"));
        r.enter(2, QStringLiteral("second"), QStringLiteral("2"));
        QCOMPARE(r.h.prompter.shown.size(), 1); // one message, and the mark after every later change
        QVERIFY(r.h.prompter.texts().first().contains(QLatin1String("Read-only file system")));
        QVERIFY(r.behindShown());
        QCOMPARE(r.atRest(DataFile::DATA), saved);

        // Exit asks; No keeps the program and its working copies.
        r.h.prompter.answers = {false};
        QVERIFY(!r.exit());
        QVERIFY(!r.h.workingSet->keptFolder().isEmpty());
        QCOMPARE(r.h.prompter.shown.last().text,
                 QStringLiteral("Some changes could not be saved in the data folder %1. If KESENOT ends now, they "
                                "stay kept in %2, and the next start offers to put them in place.\n\nEnd KESENOT "
                                "anyway?")
                     .arg(r.h.tmp.dataFolder(), r.h.workingSet->keptFolder()));
        QVERIFY(r.h.prompter.shown.last().question);
        QVERIFY(r.main->isVisible());
        QVERIFY(r.h.anyWorkingCopy());
        // Closing the window asks the same.
        r.h.prompter.answers = {false};
        QVERIFY(!r.main->close());
        QVERIFY(r.h.endCodes.isEmpty());

        // Writable again: Exit saves first and ends without a question.
        if (mounted)
            bind.release();
        AtRestWriter::setFaultHook({});
        r.h.prompter.clear();
        QVERIFY(r.exit());
        QVERIFY(r.h.prompter.shown.isEmpty());
        QVERIFY(!r.h.anyWorkingCopy());
        for (const char* text : {"first", "second"})
            QVERIFY2(r.atRest(DataFile::DATA).contains(text), text);
        r.h.restart();
        QVERIFY(r.h.startToPasswordWindow() && r.h.logIn(QStringLiteral("kuzgun")));
        QCOMPARE(r.h.mainWindow()->ledger()->descriptionList(LedgerTab::Side::Incoming)->rowText(1),
                 QStringLiteral("second"));
        r.h.mainWindow()->shutdown();
    }

    // When even the state folder refuses the changes, ending anyway leaves the working copies where they are:
    // nothing is deleted that exists nowhere else.
    void endingAnywayWhenNothingCanBeKeptLeavesTheWorkingCopies()
    {
        Run r;
        AtRestWriter::setFaultHook([](AtRestWriter::Step, const QString&) { return EROFS; });
        r.enter(1, QStringLiteral("only here"), QStringLiteral("1"));
        QVERIFY(r.h.prompter.texts().first().contains(QLatin1String("They could not be kept aside either")));
        r.h.prompter.answers = {true};
        QVERIFY(r.exit());
        AtRestWriter::setFaultHook({});
        QVERIFY(r.h.prompter.shown.last().text.contains(QLatin1String("If KESENOT ends now, they are lost.")));
        QVERIFY(TempFolders::readAll(r.h.set().workingPath(DataFile::DATA)).contains("only here"));
    }

    // The data folder refuses the changes (a read-only mount, or a full disk); the user ends anyway. The changes
    // wait in the state folder, sealed as the data files are, and the next start puts them in place on Yes, or
    // keeps them aside on No.
    void changesKeptAsideReachTheNextStart_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("putInPlace");
        QTest::newRow("read-only, then Yes") << QStringLiteral("read-only") << true;
        QTest::newRow("full, then Yes") << QStringLiteral("full") << true;
        QTest::newRow("read-only, then No") << QStringLiteral("read-only") << false;
    }
    void changesKeptAsideReachTheNextStart()
    {
        QFETCH(QString, fault);
        QFETCH(bool, putInPlace);
        const bool full = fault == QLatin1String("full");
        Run r(ledgerBlock("TARIH20082", {{"kept", "5", "", ""}}), {},
              full ? Mount::tmpfs(QStringLiteral("64k")) : QStringList{});
        if (full && !r.mount->isMounted())
            QSKIP("no tmpfs can be mounted here");
        QVERIFY(r.main);
        std::unique_ptr<Mount> readOnly;
        if (!full) {
            readOnly = Mount::readOnly(r.h.tmp.dataFolder());
            if (!readOnly)
                QSKIP("no read-only mount can be made here");
        } else {
            Mount::fill(r.h.tmp.dataFolder() + QStringLiteral("/filler"));
        }
        const QByteArray before = TempFolders::readAll(r.h.set().atRestPath(DataFile::DATA));

        r.enter(3, QStringLiteral("refused entry"), QStringLiteral("3"));
        QVERIFY(r.behindShown());
        const QString kept = r.h.workingSet->keptFolder();
        QVERIFY(kept.startsWith(r.h.tmp.stateFolder() + QStringLiteral("/unsaved/")));
        QVERIFY(r.h.prompter.texts().first().contains(kept));
        QCOMPARE(TempFolders::mode(r.h.tmp.stateFolder()), 0700);
        QCOMPARE(TempFolders::mode(kept), 0700);
        // Kept in the set's own at-rest form: nothing there is plainer than in the data folder.
        QVERIFY(!TempFolders::readAll(kept + QStringLiteral("/DATA.MDF")).contains("refused entry"));
        QVERIFY(TempFolders::unscrambledLines(kept + QStringLiteral("/DATA.MDF")).contains("refused entry"));

        r.h.prompter.answers = {true};
        QVERIFY(r.exit());
        QVERIFY(!r.h.anyWorkingCopy());
        QCOMPARE(TempFolders::readAll(r.h.set().atRestPath(DataFile::DATA)), before);
        readOnly.reset();
        if (full)
            QFile::remove(r.h.tmp.dataFolder() + QStringLiteral("/filler"));

        // The next start, with the folder writable again.
        r.h.restart();
        r.h.prompter.answers = {putInPlace};
        QVERIFY2(r.h.startToPasswordWindow(), qPrintable(r.h.prompter.texts().join(QStringLiteral("\n--\n"))));
        QCOMPARE(r.h.prompter.texts().value(0),
                 QStringLiteral("Changes from 10.03.2008 09:00 on were not saved: the data folder %1 refused them "
                                "when KESENOT ran last, and they were kept in %2.\n\nPut them in place of the data "
                                "files now? No keeps them aside there, and KESENOT does not offer them again.")
                     .arg(r.h.tmp.dataFolder(), kept));
        QVERIFY(r.h.prompter.shown.value(0).question);
        QVERIFY(r.h.logIn(QStringLiteral("kuzgun")));
        const QString third = r.h.mainWindow()->ledger()->descriptionList(LedgerTab::Side::Incoming)->rowText(2);
        if (putInPlace) {
            QCOMPARE(r.h.prompter.shown.size(), 1);
            QVERIFY(r.atRest(DataFile::DATA).contains("refused entry"));
            QCOMPARE(third, QStringLiteral("refused entry"));
            QVERIFY(!QFile::exists(kept));
        } else {
            QCOMPARE(r.h.prompter.texts().value(1),
                     QStringLiteral("The changes stay in %1-aside; KESENOT does not offer them again.").arg(kept));
            QCOMPARE(TempFolders::readAll(r.h.set().atRestPath(DataFile::DATA)), before);
            QVERIFY(third.isEmpty());
            QVERIFY(QFile::exists(kept + QStringLiteral("-aside/DATA.MDF")));
        }
        r.h.mainWindow()->shutdown();

        // Offered once only.
        r.h.restart();
        QVERIFY(r.h.startToPasswordWindow());
        QVERIFY(r.h.prompter.shown.isEmpty());
        r.h.passwordWindow()->close();
    }

    // Kept changes are put in place only over the data files they were kept beside: after a later save they
    // would undo it, and a data folder that still refuses them keeps everything as it is.
    void keptChangesNeverUndoALaterSave()
    {
        Run r;
        auto readOnly = Mount::readOnly(r.h.tmp.dataFolder());
        if (!readOnly)
            QSKIP("no read-only mount can be made here");
        r.enter(1, QStringLiteral("refused"), QStringLiteral("1"));
        const QString kept = r.h.workingSet->keptFolder();
        r.h.prompter.answers = {true};
        QVERIFY(r.exit());

        // Still read-only at the next start: Yes changes nothing, and the changes wait for the start after.
        r.h.restart();
        r.h.prompter.answers = {true};
        QVERIFY(!r.h.startToPasswordWindow());
        QVERIFY(r.h.prompter.texts().value(1).startsWith(
            QStringLiteral("The kept changes could not be put in place; the data files are as they were, and the "
                           "changes stay in %1 for the next start.")
                .arg(kept)));
        QCOMPARE(r.h.endCodes, QList<int>{1});
        QVERIFY(QFile::exists(kept + QStringLiteral("/DATA.MDF")));
        readOnly.reset();

        // Meanwhile the data files changed (another start, before this one was offered).
        const Lines later = Lines{"kuzgun"} + ledgerBlock("TARIH20083", {{"later save", "9", "", ""}});
        TempFolders::writeScrambled(r.h.set().atRestPath(DataFile::DATA), later);
        r.h.restart();
        r.h.prompter.answers = {true};
        QVERIFY(r.h.startToPasswordWindow());
        QVERIFY(r.h.prompter.texts().value(1).startsWith(
            QStringLiteral("The kept changes cannot be put in place; the data files are as they were.")));
        QVERIFY(r.h.prompter.texts().value(1).contains(QLatin1String("would undo the later changes")));
        QCOMPARE(r.atRest(DataFile::DATA), later);
        QVERIFY(QFile::exists(kept + QStringLiteral("-aside/DATA.MDF")));
        r.h.passwordWindow()->close();
    }

    // Working copies changed from outside while the program runs never reach the data folder.
    void tamperedWorkingCopy_data()
    {
        QTest::addColumn<QByteArray>("content"); // what the working copy of TAKSIT.MDF becomes
        QTest::newRow("another password line") << QByteArray("intruder\r\ntv\r\n20.01.2008 \r\n1200\r\n12\r\n");
        QTest::newRow("binary bytes") << QByteArray("\x7f\x45\x4c\x46\x02\x01\x01\x00\n\r\x03\x00\x3e", 13);
        QTest::newRow("emptied") << QByteArray();
        QTest::newRow("a purchase taken out") << QByteArray("kuzgun\r\n");
    }
    void tamperedWorkingCopy()
    {
        QFETCH(QByteArray, content);
        Run r({}, {"tv", "20.01.2008 ", "1200", "12"});
        const QByteArray saved = TempFolders::readAll(r.h.set().atRestPath(DataFile::TAKSIT));
        TempFolders::writeAll(r.h.set().workingPath(DataFile::TAKSIT), content);

        // An edit on another tab brings the data folder up to date: TAKSIT.MDF is not taken from outside.
        r.enter(1, QStringLiteral("ledger"), QStringLiteral("1"));
        QCOMPARE(TempFolders::readAll(r.h.set().atRestPath(DataFile::TAKSIT)), saved);
        QVERIFY(r.atRest(DataFile::DATA).contains("ledger"));
        QCOMPARE(r.h.prompter.shown.size(), 1);
        QVERIFY2(r.h.prompter.texts().first().contains(QLatin1String("TAKSIT.MDF was changed outside KESENOT")),
                 qPrintable(r.h.prompter.texts().first()));
        // The working copy is the saved one again, and the next start opens the set.
        QCOMPARE(TempFolders::readAll(r.h.set().workingPath(DataFile::TAKSIT)),
                 QByteArray("kuzgun\r\ntv\r\n20.01.2008 \r\n1200\r\n12\r\n"));
        QVERIFY(r.savedShown());
        QVERIFY(r.exit());
        r.h.restart();
        QVERIFY(r.h.startToPasswordWindow() && r.h.logIn(QStringLiteral("kuzgun")));
        QCOMPARE(r.h.mainWindow()->installments()->rowCount(), 1);
        r.h.mainWindow()->shutdown();
    }

    // The same copy, changed and then edited on its own tab: the edit goes onto the saved records.
    void tamperedWorkingCopyOfTheTabBeingEdited()
    {
        Run r(ledgerBlock("TARIH20082", {{"kept", "5", "", ""}}));
        TempFolders::writeAll(r.h.set().workingPath(DataFile::DATA), "kuzgun\r\n");
        r.enter(1, QStringLiteral("new"), QStringLiteral("1"));
        QVERIFY(r.h.prompter.texts().first().contains(QLatin1String("DATA.MDF was changed outside KESENOT")));
        const Lines data = r.atRest(DataFile::DATA);
        QVERIFY(data.contains("kept"));
        QVERIFY(data.contains("new"));
    }

    // The day entry window closes only once its entry is in the data folder.
    void dayEntryIsSavedBeforeItsWindowCloses()
    {
        Run r;
        bool savedWhenClosed = false;
        ColumnList* list = r.main->ledger()->descriptionList(LedgerTab::Side::Incoming);
        list->setCurrentRow(4, QItemSelectionModel::ClearAndSelect);
        onNextModal([&](QWidget* w) {
            QObject::connect(static_cast<QDialog*>(w), &QDialog::finished, w,
                             [&] { savedWhenClosed = r.atRest(DataFile::DATA).contains("at once"); });
            w->findChild<QLineEdit*>(QStringLiteral("AÇIKLAMA"))->setText(QStringLiteral("at once"));
            auto* total = w->findChild<QLineEdit*>(QStringLiteral("TOTAL"));
            total->setText(QStringLiteral("7"));
            QTest::keyClick(total, Qt::Key_Return);
        });
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(savedWhenClosed);
    }

    // Ten refused starts must not cost one good backup: the set is copied only after its password was typed.
    void refusedStartsTakeNoBackup()
    {
        StartupHarness h;
        h.writeSet("kuzgun");
        h.writeSettings(",", "gg/aa/yyyy");
        for (int d = 1; d <= 10; ++d)
            QVERIFY(Backups::makeDaily(h.set(), QDateTime(QDate(2026, 11, d), QTime(9, 30)), nullptr));
        // KART.MDF from another set.
        TempFolders::writeScrambled(h.set().atRestPath(DataFile::KART), {"other"});
        const QStringList before = QDir(Backups::folder(h.tmp.places())).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (int d = 1; d <= 10; ++d) {
            h.restart();
            h.clock.set(QDateTime(QDate(2026, 12, d), QTime(9, 0)));
            h.prompter.answers = {false}; // no backup in its place
            QVERIFY(!h.startToPasswordWindow());
            QCOMPARE(h.prompter.texts().value(0), QStringLiteral("The passwords of the 5 files are not the same. You "
                                                                 "have to carry all 5 *.mdf files everytime..."));
            QCOMPARE(h.prompter.shown.size(), 2);
            QVERIFY(h.prompter.shown[1].question);
        }
        QCOMPARE(QDir(Backups::folder(h.tmp.places())).entryList(QDir::Dirs | QDir::NoDotAndDotDot), before);

        // The set mended, a start with the right password takes the day's copy.
        TempFolders::writeScrambled(h.set().atRestPath(DataFile::KART), {"kuzgun"});
        h.restart();
        h.clock.set(QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(!QDir(Backups::folder(h.tmp.places())).exists(QStringLiteral("2026-12-11")));
        QVERIFY(h.logIn(QStringLiteral("kuzgun")));
        QVERIFY(QDir(Backups::folder(h.tmp.places())).exists(QStringLiteral("2026-12-11")));
        h.mainWindow()->shutdown();
    }
};

QTEST_MAIN(TestFaults)
#include "TestFaults.moc"
