#include "app/MainWindow.h"
#include "ledger/LedgerTab.h"
#include "platform/CodePage.h"
#include "reports/YearSummaryWindow.h"
#include "support/FolderSnapshot.h"
#include "support/LedgerBlock.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"
#include "support/StartupHarness.h"
#include "support/Typing.h"

#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTableWidget>

using Lines = QList<QByteArray>;

namespace {

// A logged-in run on 10 March 2008 (decimal comma): January 2008 has both sides and an amount that is no number,
// February only outgoing entries, the other months of 2008 nothing; March 2007 has an entry. Two purchases run
// through the year.
struct Run
{
    StartupHarness h;
    MainWindow* main = nullptr;

    Run()
    {
        QList<Lines> days(31);
        days[0] = {"salary", "1000", "rent", "400"};
        days[14] = {"gift", "10,75", "fuel", "20,50"};
        days[19] = {"", "", "repair", "12a"};
        const Lines january = ledgerBlock("TARIH20081", days);
        const Lines february = ledgerBlock("TARIH20082", {{}, {"", "", "rent", "400"}, {"", "", "food", "99,99"}});
        const Lines march2007 = ledgerBlock("TARIH20073", {{"bonus", "200", "", ""}});
        h.writeSet("kuzgun", inCodePage({february + march2007 + january,
                                         {"tv", "20.01.2008 ", "1200", "12", "sofa", "15.02.2008 ", "1000", "3"},
                                         {},
                                         {},
                                         {}}));
        h.writeSettings(",", "gg/aa/yyyy");
        h.clock.set(QDateTime(QDate(2008, 3, 10), QTime(9, 0)));
        if (h.startToPasswordWindow() && h.logIn(QStringLiteral("kuzgun")))
            main = h.mainWindow();
    }

    // File, "Year Summary...", with 'act' run while the window is open.
    bool open(const std::function<void(YearSummaryWindow*)>& act)
    {
        bool seen = false;
        onNextModal([&](QWidget* w) {
            auto* window = qobject_cast<YearSummaryWindow*>(w);
            if (!window)
                return;
            seen = true;
            act(window);
            if (window->isVisible())
                window->reject();
        });
        main->findChild<QAction*>(QStringLiteral("yearSummary"))->trigger();
        return seen;
    }
};

QList<QStringList> shownTable(YearSummaryWindow* w)
{
    const auto* table = w->findChild<QTableWidget*>(QStringLiteral("yearSummaryTable"));
    QList<QStringList> rows;
    QStringList header;
    for (int c = 0; c < table->columnCount(); ++c)
        header.append(table->horizontalHeaderItem(c)->text());
    rows.append(header);
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells.append(table->item(r, c)->text());
        rows.append(cells);
    }
    return rows;
}

// The figures of 2008, worked out by hand. Installments: the tv's 100 a month all year; the sofa's 1000 in three
// (333,33... a month) while it still has installments left as of each month's first day, January to April; the
// monthly total in its whole-number form, 433,33... raised to 434.
const QList<QStringList> kYear2008 = {
    {"MONTH", "INCOMING", "OUTGOING", "IN - OUT", "INSTALLMENTS"},
    {"JANUARY", "1010,75", "420,5", "590,25", "434"},
    {"FEBRUARY", "0", "499,99", "-499,99", "434"},
    {"MARCH", "0", "0", "0", "434"},
    {"APRIL", "0", "0", "0", "434"},
    {"MAY", "0", "0", "0", "100"},
    {"JUNE", "0", "0", "0", "100"},
    {"JULY", "0", "0", "0", "100"},
    {"AUGUST", "0", "0", "0", "100"},
    {"SEPTEMBER", "0", "0", "0", "100"},
    {"OCTOBER", "0", "0", "0", "100"},
    {"NOVEMBER", "0", "0", "0", "100"},
    {"DECEMBER", "0", "0", "0", "100"},
    {"TOTAL", "1010,75", "920,49", "90,26", "2536"},
    {"MONTHLY AVERAGE", "84,22", "76,70", "7,52", "211,33"},
};

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestYearSummary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The year on the ledger's calendar, month by month, against figures worked out by hand.
    void figuresOfTheCalendarsYear()
    {
        Run r;
        QVERIFY(r.main);
        QVERIFY(r.open([&](YearSummaryWindow* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("YEAR SUMMARY"));
            QCOMPARE(w->findChild<QLabel*>(QStringLiteral("yearSummaryTitle"))->text(),
                     QStringLiteral("2008. YEAR SUMMARY"));
            QCOMPARE(shownTable(w), kYear2008);
            // The table as texts, for whoever writes it elsewhere.
            QCOMPARE(QList<QStringList>{w->summary().header()} + w->summary().rows(), kYear2008);
            QCOMPARE(w->findChild<QLabel*>(QStringLiteral("yearSummaryUnreadable"))->text(),
                     QStringLiteral("NOT IN TOTAL: 1 UNREADABLE AMOUNT"));
            saveScreenshot(w, QStringLiteral("year-summary"));
        }));
    }

    // "<", ">" and the arrow keys go from year to year; the ledger tab's month stays.
    void goesFromYearToYear()
    {
        Run r;
        r.main->ledger()->findChild<QCalendarWidget*>(QStringLiteral("AYLAR"))->setSelectedDate(QDate(2009, 6, 1));
        QVERIFY(r.open([&](YearSummaryWindow* w) {
            const auto title = [w] {
                return w->findChild<QLabel*>(QStringLiteral("yearSummaryTitle"))->text();
            };
            QCOMPARE(title(), QStringLiteral("2009. YEAR SUMMARY"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("yearSummaryPrevious")), Qt::LeftButton);
            QCOMPARE(title(), QStringLiteral("2008. YEAR SUMMARY"));
            QCOMPARE(shownTable(w), kYear2008);
            QTest::keyClick(w, Qt::Key_Left);
            QCOMPARE(title(), QStringLiteral("2007. YEAR SUMMARY"));
            QCOMPARE(shownTable(w)[3], (QStringList{"MARCH", "200", "0", "200", "434"}));
            QCOMPARE(w->findChild<QLabel*>(QStringLiteral("yearSummaryUnreadable"))->text(), QString());
            QTest::keyClick(w, Qt::Key_Right);
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("yearSummaryNext")), Qt::LeftButton);
            QCOMPARE(title(), QStringLiteral("2009. YEAR SUMMARY"));
        }));
        QCOMPARE(r.main->ledger()->selectedDate(), QDate(2009, 6, 1));
        QCOMPARE(r.main->ledgerModel().month(), 6);
    }

    // PRINT writes the page, without the arrows and buttons, as a PDF whose text holds the figures; nothing in
    // the data folder changes.
    void printsThePageAndOnlyReads()
    {
        Run r;
        const QStringList before = folderSnapshot(r.h.tmp.dataFolder());
        QString printedTo;
        QVERIFY(r.open([&](YearSummaryWindow* w) {
            QTest::keyClick(w, Qt::Key_Right);
            QTest::keyClick(w, Qt::Key_Left);
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("yearSummaryPrint")), Qt::LeftButton);
            printedTo = w->printedTo();
            QVERIFY(!w->isVisible());
        }));
        QVERIFY(QFileInfo(printedTo).isFile());
        QVERIFY(printedTo.startsWith(r.h.tmp.root() + QStringLiteral("/printed/")));
        const QString text = pdfText(printedTo);
        for (const char* expected : {"2008. YEAR SUMMARY", "MONTHLY AVERAGE", "INSTALLMENTS", "1010,75", "-499,99",
                                     "920,49", "90,26", "2536", "211,33", "NOT IN TOTAL: 1 UNREADABLE AMOUNT"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
        QVERIFY2(!text.contains(QLatin1String("PRINT")) && !text.contains(QLatin1String("CLOSE")), qPrintable(text));
        QCOMPARE(folderSnapshot(r.h.tmp.dataFolder()), before);
    }

    // EXPORT CSV writes the shown year's table for a spreadsheet: ";" between fields under the decimal comma, the
    // months as YYYY-MM, owner-only; a place that cannot be written is told with the system's reason.
    void exportsTheTableAsCsv()
    {
        Run r;
        const QStringList before = folderSnapshot(r.h.tmp.dataFolder());
        const QString path = r.h.tmp.root() + QStringLiteral("/summary.csv");
        const QString refused = r.h.tmp.root() + QStringLiteral("/no-such-folder/summary.csv");
        QVERIFY(r.open([&](YearSummaryWindow* w) {
            const auto exportTo = [&](const QString& place) {
                w->setPlaceChooser([&](QWidget*, const QString& suggested) {
                    [&] {
                        QVERIFY(suggested.endsWith(QLatin1String("year-summary-2008.csv")));
                    }();
                    return place;
                });
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("yearSummaryExport")), Qt::LeftButton);
            };
            exportTo(refused);
            exportTo(path);
            QVERIFY(w->isVisible());
        }));
        const QStringList told = r.h.prompter.texts();
        QVERIFY2(told.size() >= 2, qPrintable(told.join('|')));
        QVERIFY2(told[told.size() - 2].startsWith(QLatin1String("The year summary could not be exported: ")) &&
                     told[told.size() - 2].contains(QLatin1String("No such file or directory")),
                 qPrintable(told[told.size() - 2]));
        QCOMPARE(told.last(), QStringLiteral("The year summary was exported to %1.").arg(path));
        QVERIFY(!QFileInfo::exists(refused));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 16); // header, twelve months, total, average, and the empty rest after the last CR LF
        QCOMPARE(lines[0], QByteArray("MONTH;INCOMING;OUTGOING;IN - OUT;INSTALLMENTS\r"));
        QCOMPARE(lines[1], QByteArray("2008-01;1010,75;420,5;590,25;434\r"));
        QCOMPARE(lines[2], QByteArray("2008-02;0;499,99;-499,99;434\r"));
        QCOMPARE(lines[13], QByteArray("TOTAL;1010,75;920,49;90,26;2536\r"));
        QCOMPARE(lines[14], QByteArray("MONTHLY AVERAGE;84,22;76,70;7,52;211,33\r"));
        QCOMPARE(folderSnapshot(r.h.tmp.dataFolder()), before);
    }
};

QTEST_MAIN(TestYearSummary)
#include "TestYearSummary.moc"
