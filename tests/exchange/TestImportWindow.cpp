#include "exchange/ImportFileDialog.h"
#include "exchange/ImportWindow.h"
#include "ledger/LedgerModel.h"
#include "store/AtRestWriter.h"
#include "support/LedgerBlock.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"
#include "support/StartupHarness.h"
#include "support/TabHarness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cerrno>

namespace {

using Lines = QList<QByteArray>;

QString sample(const QString& name)
{
    return QStringLiteral(KESENOT_IMPORT_SAMPLES "/") + name;
}

// The 31 day slots of a month block in DATA.MDF's plain lines, or none when the month is not there.
Lines monthOf(const Lines& data, const QByteArray& marker)
{
    // Blocks follow the password line, 125 lines each.
    for (qsizetype i = 1; i + 125 <= data.size(); i += 125) {
        if (data[i] == marker)
            return data.mid(i + 1, 124);
    }
    return {};
}

// One side of a day: its description and amount.
Lines entryOf(const Lines& slots, int day, bool incoming)
{
    const qsizetype at = (day - 1) * 4 + (incoming ? 0 : 2);
    return slots.mid(at, 2);
}

// A run of the window on a set of its own: the ledger holds December 2026 with the market bill of the 3rd, the
// statements a bookshop line already to pay.
struct Run
{
    Run()
    {
        harness.writeSet("kuzgun", {ledgerBlock("TARIH202612", {{}, {}, {"", "", "MARKET", "45,50"}}),
                                    {},
                                    {"BOOKSHOP", "12,99", "PHONE", "30"},
                                    {},
                                    {}});
        harness.writeSettings(",", "gg/aa/yyyy");
        opened = harness.open();
        window = new ImportWindow(*harness.session, *harness.workingSet, &harness.window);
        window->show();
    }
    ~Run() { ImportFileDialog::setAnswer({}); }

    template <typename T> T* find(const char* name) const { return window->findChild<T*>(QString::fromLatin1(name)); }
    // The file chosen through the window's own button.
    void choose(const QString& path)
    {
        ImportFileDialog::setAnswer([path](QWidget*) { return path; });
        QTest::mouseClick(find<QPushButton>("importChooseFile"), Qt::LeftButton);
    }
    void select(const char* box, const QVariant& data)
    {
        QComboBox* combo = find<QComboBox>(box);
        combo->setCurrentIndex(combo->findData(data));
    }
    QTableWidget* preview() const { return find<QTableWidget>("importPreview"); }
    bool ticked(int row) const { return preview()->item(row, 0)->checkState() == Qt::Checked; }
    void clickImport() { QTest::mouseClick(find<QPushButton>("importOk"), Qt::LeftButton); }
    Lines atRest(DataFile file) const { return TempFolders::unscrambledLines(harness.set().atRestPath(file)); }

    TabHarness harness;
    bool opened = false;
    ImportWindow* window = nullptr;
};

} // namespace

class TestImportWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The bank's OFX into the ledger: the salary goes to the 4th's incoming entry; the market bill the 3rd already
    // holds is marked and left out, unless the user ticks it, when the two join in the day's one entry.
    void ledgerSkipsWhatTheDayHoldsUnlessTicked_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<Lines>("third");
        QTest::newRow("left out") << false << Lines{"MARKET", "45,50"};
        QTest::newRow("ticked") << true << Lines{"MARKET + MARKET", "91"};
    }
    void ledgerSkipsWhatTheDayHoldsUnlessTicked()
    {
        QFETCH(bool, tick);
        QFETCH(Lines, third);
        Run run;
        QVERIFY(run.opened);
        run.choose(sample(QStringLiteral("bank-sgml.ofx")));
        QCOMPARE(run.find<QComboBox>("importFormat")->currentData().toInt(), int(ImportFormat::Ofx));
        QCOMPARE(run.find<QComboBox>("importTarget")->currentData().toInt(), int(ImportTarget::Ledger));
        QCOMPARE(run.preview()->rowCount(), 2);
        QVERIFY(!run.ticked(0));
        QVERIFY(run.preview()->item(0, 6)->text().contains(QLatin1String("already on that day")));
        QCOMPARE(run.preview()->item(0, 5)->text(), QStringLiteral("2026-12-03 outgoing"));
        QVERIFY(run.ticked(1));
        QCOMPARE(run.preview()->item(1, 4)->text(), QStringLiteral("1500"));
        if (tick)
            run.preview()->item(0, 0)->setCheckState(Qt::Checked);
        run.clickImport();
        QCOMPARE(run.harness.prompter.texts().last(),
                 tick ? QStringLiteral("2 rows were imported.") : QStringLiteral("1 row was imported."));
        QVERIFY(!run.window->isVisible());

        const Lines december = monthOf(run.atRest(DataFile::DATA), "TARIH202612");
        QCOMPARE(entryOf(december, 3, false), third);
        QCOMPARE(entryOf(december, 4, true), (Lines{"SALARY - December", "1500"}));
        QCOMPARE(run.atRest(DataFile::EKSTREODENECEK), (Lines{"kuzgun", "BOOKSHOP", "12,99", "PHONE", "30"}));
    }

    // The card's XML statement into the lines to pay: the bookshop line already there is left out, the fuel is
    // added with the set's decimal separator.
    void statementLinesToPay()
    {
        Run run;
        QVERIFY(run.opened);
        run.choose(sample(QStringLiteral("bank-xml.ofx")));
        run.select("importTarget", int(ImportTarget::Statements));
        QCOMPARE(run.preview()->rowCount(), 2);
        QVERIFY(!run.ticked(0));
        QVERIFY(run.preview()->item(0, 6)->text().contains(QLatin1String("already among the statement lines")));
        QVERIFY(run.ticked(1));
        run.clickImport();
        QCOMPARE(run.atRest(DataFile::EKSTREODENECEK),
                 (Lines{"kuzgun", "BOOKSHOP", "12,99", "PHONE", "30", "FUEL STATION - Pump 4", "80"}));
        QCOMPARE(run.atRest(DataFile::DATA).size(), 126);
    }

    // A CSV's guesses stand in the boxes, and a changed box reads the file anew; rows of one day and side join.
    void csvGuessesShownAndChangeable()
    {
        Run run;
        QVERIFY(run.opened);
        const QString path = run.harness.tmp.root() + QStringLiteral("/bank.csv");
        TempFolders::writeAll(path, "Date;Description;Amount\n05/01/2027;Bread;-2,50\n05/01/2027;Milk;-1,25\n"
                                    "07/01/2027;Refund;10\n");
        run.choose(path);
        QCOMPARE(run.find<QComboBox>("importFormat")->currentData().toInt(), int(ImportFormat::Csv));
        QCOMPARE(run.find<QComboBox>("importDelimiter")->currentData().toString(), QStringLiteral(";"));
        QCOMPARE(run.find<QComboBox>("importDecimal")->currentData().toString(), QStringLiteral(","));
        QCOMPARE(run.find<QComboBox>("importDateOrder")->currentData().toInt(), int(DateOrder::DayMonthYear));
        QVERIFY(run.find<QCheckBox>("importHeader")->isChecked());
        QCOMPARE(run.find<QComboBox>("importAmountColumn")->currentData().toInt(), 2);
        QCOMPARE(run.preview()->item(0, 2)->text(), QStringLiteral("2027-01-05"));
        QVERIFY(run.preview()->item(0, 6)->text().contains(QLatin1String("joined with the other 1")));
        saveScreenshot(run.window, QStringLiteral("import-window"));

        run.select("importDateOrder", int(DateOrder::MonthDayYear));
        QCOMPARE(run.preview()->item(0, 2)->text(), QStringLiteral("2027-05-01"));
        run.select("importDateOrder", int(DateOrder::DayMonthYear));
        run.clickImport();
        const Lines january = monthOf(run.atRest(DataFile::DATA), "TARIH20271");
        QCOMPARE(entryOf(january, 5, false), (Lines{"Bread + Milk", "3,75"}));
        QCOMPARE(entryOf(january, 7, true), (Lines{"Refund", "10"}));
    }

    // A file refused for a line shows why, offers no import, and nothing is written.
    void refusedFileWritesNothing()
    {
        Run run;
        QVERIFY(run.opened);
        const Lines before = run.atRest(DataFile::DATA);
        const QString path = run.harness.tmp.root() + QStringLiteral("/bank.csv");
        TempFolders::writeAll(path, "03.12.2026;A;-1,00\n31.02.2026;B;-2,00\n");
        run.choose(path);
        QCOMPARE(run.find<QLabel>("importSummary")->text().left(8), QStringLiteral("Line 2: "));
        QVERIFY(!run.find<QPushButton>("importOk")->isEnabled());
        QCOMPARE(run.preview()->rowCount(), 0);
        QCOMPARE(run.atRest(DataFile::DATA), before);
    }

    // The data folder refuses the import (a full disk): the set stays as before, the working copy too, and the
    // window stays open; once there is room again, the same import goes through whole.
    void fullDiskLeavesTheSetAsBefore()
    {
        Run run;
        QVERIFY(run.opened);
        const Lines before = run.atRest(DataFile::DATA);
        const QByteArray working = TempFolders::readAll(run.harness.set().workingPath(DataFile::DATA));
        run.choose(sample(QStringLiteral("bank-sgml.ofx")));
        AtRestWriter::setFaultHook(
            [](AtRestWriter::Step step, const QString&) { return step == AtRestWriter::Step::Write ? ENOSPC : 0; });
        run.clickImport();
        AtRestWriter::setFaultHook({});
        QVERIFY(run.harness.prompter.texts().last().startsWith(QLatin1String("The statement was not imported")));
        QVERIFY(run.harness.prompter.texts().last().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
        QVERIFY(run.window->isVisible());
        QCOMPARE(run.atRest(DataFile::DATA), before);
        QCOMPARE(TempFolders::readAll(run.harness.set().workingPath(DataFile::DATA)), working);
        QVERIFY(!run.harness.workingSet->isBehind());

        run.clickImport();
        QCOMPARE(run.harness.prompter.texts().last(), QStringLiteral("1 row was imported."));
        QCOMPARE(entryOf(monthOf(run.atRest(DataFile::DATA), "TARIH202612"), 4, true),
                 (Lines{"SALARY - December", "1500"}));
    }

    // File, "Import..." in the main window opens the window; after the import the ledger tab's month shows the rows.
    void mainWindowMenuShowsTheRowsAfterwards()
    {
        StartupHarness h;
        h.writeSet("kuzgun");
        h.writeSettings(",", "gg/aa/yyyy");
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(h.logIn(QStringLiteral("kuzgun")));
        const QString path = sample(QStringLiteral("bank-sgml.ofx"));
        ImportFileDialog::setAnswer([path](QWidget*) { return path; });
        bool driven = false;
        onNextModal([&](QWidget* modal) {
            driven = modal->objectName() == QLatin1String("importWindow");
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("importChooseFile")), Qt::LeftButton);
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("importOk")), Qt::LeftButton);
        });
        h.mainWindow()->findChild<QAction*>(QStringLiteral("importStatement"))->trigger();
        ImportFileDialog::setAnswer({});
        QVERIFY(driven);
        const LedgerModel& ledger = h.mainWindow()->ledgerModel();
        QCOMPARE(ledger.month(), 12);
        QCOMPARE(ledger.entry(3, LedgerSide::Outgoing).description, QStringLiteral("MARKET"));
        QCOMPARE(ledger.entry(4, LedgerSide::Incoming).amount, QStringLiteral("1500"));
    }
};

QTEST_MAIN(TestImportWindow)
#include "TestImportWindow.moc"
