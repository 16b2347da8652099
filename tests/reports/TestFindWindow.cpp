/*
 * Checks the Find window: how it folds Turkish letters when matching, which records of each tab it
 * lists with their amounts and total, and how choosing a row moves the main window to that record.
 * It also checks that finding writes nothing and how quickly the list follows typing on a large
 * set. Each test makes a Run, which writes a five-file set in the code page, fixes the clock at 10
 * March 2008, logs in and opens the window through the menu action with find(). Work on the window
 * happens inside the callback find() hands the open window to, and results in the main window are
 * checked after it closes.
 */
#include "app/MainWindow.h"
#include "cards/CardTab.h"
#include "common/ColumnList.h"
#include "installments/InstallmentTab.h"
#include "ledger/LedgerTab.h"
#include "platform/CodePage.h"
#include "reports/FindWindow.h"
#include "reports/SearchText.h"
#include "statements/StatementTab.h"
#include "support/FolderSnapshot.h"
#include "support/LedgerBlock.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"
#include "support/StartupHarness.h"
#include "support/Typing.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <QTreeView>

#include <algorithm>

using Lines = QList<QByteArray>;

namespace {

// A logged-in run on 10 March 2008, on a machine with the decimal comma, with something to find in every tab.
struct Run
{
    // Owns the temporary folders, clock and prompter the run uses.
    StartupHarness h;
    MainWindow* main = nullptr;

    explicit Run(const QList<Lines>& files = {})
    {
        // With no files given, the default set puts something findable in every tab: the ledger,
        // installments, statements to pay, paid statements and one card, in the order the expected
        // rows name them.
        QList<Lines> set = files;
        if (set.isEmpty()) {
            // Each inner list in a ledger block is one day, in order, holding incoming text,
            // incoming amount, outgoing text and outgoing amount. The empty second list leaves the
            // second day blank, so the entries found show as 01.03.2008, 03.03.2008 and
            // 04.03.2008.
            set = {ledgerBlock("TARIH20083", {{"Maaş İkramiye", "1500", "kira", "400"},
                                              {},
                                              {"ışık faturası iade", "10,75", "Şeker", "20,50"},
                                              {"IRMAK balık", "abc", "", ""}}) +
                       ledgerBlock("TARIH20085", {{"bonus", "200", "", ""}}),
                   {"tv İstanbul", "20.01.2008 ", "1200", "12", "sofa", "15.02.2008 ", "1500", "3"},
                   {"shoes kira", "45,10", "market", "1500,00"},
                   {"phone", "30"},
                   {"Gold", "Ziraat", "4543", "Ayse", "", "12/27", "123", "visa", "998877", "4321", "ayse", "kirapass",
                    "note", "", "", "", "", "", ""}};
        }
        // inCodePage converts the lines before they are written, so the Turkish letters reach the
        // files in the code page encoding.
        h.writeSet("kuzgun", inCodePage(set));
        h.writeSettings(",", "gg/aa/yyyy");
        // The fixed clock makes the run see the same date on every machine and every day.
        h.clock.set(QDateTime(QDate(2008, 3, 10), QTime(9, 0)));
        // main stays null if starting or logging in fails, and tests check it before using it.
        if (h.startToPasswordWindow() && h.logIn(QStringLiteral("kuzgun")))
            main = h.mainWindow();
    }

    // File, "Find...", with 'act' run while the find window is open.
    bool find(const std::function<void(FindWindow*)>& act)
    {
        bool seen = false;
        // The handler is armed before the action is triggered, because the window blocks inside
        // trigger(). It acts only on a FindWindow and rejects the window afterwards if act left it
        // open, so trigger() can return.
        onNextModal([&](QWidget* w) {
            auto* window = qobject_cast<FindWindow*>(w);
            if (!window)
                return;
            seen = true;
            act(window);
            if (window->isVisible())
                window->reject();
        });
        QAction* find = main->findChild<QAction*>(QStringLiteral("findRecords"));
        // The menu entry must carry this text and shortcut; otherwise find returns false without
        // opening anything.
        if (find->text() != QStringLiteral("Find...") || find->shortcut() != QKeySequence(QStringLiteral("Ctrl+F")))
            return false;
        find->trigger();
        return seen;
    }
};

QLineEdit* textBox(FindWindow* w)
{
    return w->findChild<QLineEdit*>(QStringLiteral("findText"));
}

// The rows as "where | text | amount".
QStringList shownRows(FindWindow* w)
{
    // Every column of every row is read through the model's display data and joined with " | ". An
    // empty cell leaves the separator with nothing after it, as in the card row.
    const QAbstractItemModel* model = w->findChild<QTreeView*>(QStringLiteral("findResults"))->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells.append(model->index(r, c).data().toString());
        rows.append(cells.join(QStringLiteral(" | ")));
    }
    return rows;
}

void typeInto(QLineEdit* box, const QString& text)
{
    // Clearing first makes each search start from an empty box rather than adding to earlier text.
    box->clear();
    typeText(box, text);
}

} // namespace

class TestFindWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::newRow("İ is the capital of i") << "İstanbul"
                                               << "istanbul" << true;
        QTest::newRow("i is the small İ") << "istanbul"
                                          << "İSTANBUL" << true;
        QTest::newRow("I is the capital of ı") << "ırmak"
                                               << "IRMAK" << true;
        QTest::newRow("ı is the small I") << "IRMAK"
                                          << "ırmak" << true;
        QTest::newRow("I is not the capital of i") << "irmak"
                                                   << "IRMAK" << false;
        QTest::newRow("İ is not the capital of ı") << "ırmak"
                                                   << "İRMAK" << false;
        QTest::newRow("Ş and ş") << "ŞEKER"
                                 << "şeker" << true;
        QTest::newRow("Ç Ğ Ö Ü and ç ğ ö ü") << "ÇĞÖÜ"
                                             << "çğöü" << true;
        QTest::newRow("s is not ş") << "şeker"
                                    << "seker" << false;
        QTest::newRow("ş is not s") << "seker"
                                    << "şeker" << false;
        QTest::newRow("c g o u are not ç ğ ö ü") << "çğöü"
                                                 << "cgou" << false;
        QTest::newRow("other letters") << "Maaş ÖDEMESİ"
                                       << "maaş ödemesi" << true;
    }
    void folding()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(bool, found);
        QCOMPARE(SearchText::contains(text, typed), found);
        // fold must not change the length of the text, even for İ, whose general Unicode lowercase
        // is two characters.
        QCOMPARE(SearchText::fold(text).size(), text.size());
    }

    void searches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("note");
        // Each row gives what is typed, the expected rows, the count label, the sum box and the
        // unreadable-amount note, all against the default Run set.
        QTest::newRow("İ found by i") << "istanbul" << QStringList{"INSTALLMENT SHOPPING | tv İstanbul | 1200"}
                                      << "1 RECORD FOUND"
                                      << "1200"
                                      << "";
        // IŞIK folds to ışık and matches the ledger text. The count label says RECORD for one and
        // RECORDS otherwise, zero included.
        QTest::newRow("ş with Ş, ı with I")
            << "IŞIK" << QStringList{"03.03.2008 INCOMING | ışık faturası iade | 10,75"} << "1 RECORD FOUND"
            << "10,75"
            << "";
        QTest::newRow("s does not find ş") << "isik" << QStringList{} << "0 RECORDS FOUND"
                                           << "0"
                                           << "";
        QTest::newRow("i does not find ı") << "irmak" << QStringList{} << "0 RECORDS FOUND"
                                           << "0"
                                           << "";
        // The entry with amount abc is listed, but its amount adds nothing to the sum and is
        // counted in the note instead.
        QTest::newRow("ı found by I, an amount not read")
            << "IRMAK" << QStringList{"04.03.2008 INCOMING | IRMAK balık | abc"} << "1 RECORD FOUND"
            << "0"
            << "NOT IN TOTAL: 1 UNREADABLE AMOUNT";
        // KIRA folds to kıra with a dotless ı, so it misses kira. KİRA, below, finds kira in the
        // ledger and in the statements, and the sum is 400 + 45,10 = 445,1, written with the run's
        // decimal comma and no trailing zero.
        QTest::newRow("KIRA is not kira") << "KIRA" << QStringList{} << "0 RECORDS FOUND"
                                          << "0"
                                          << "";
        QTest::newRow("a text in several tabs")
            << "KİRA" << QStringList{"01.03.2008 OUTGOING | kira | 400", "EXTRACT RECORDS, TO PAY | shoes kira | 45,10"}
            << "2 RECORDS FOUND"
            << "445,1"
            << "";
        // 1500 finds the amounts 1500, 1500 and 1500,00, which sum to 4500. The grouped 1.500,00
        // appears nowhere as text yet finds the same three rows, so typed amounts are also matched
        // by value.
        QTest::newRow("an amount as typed")
            << "1500"
            << QStringList{"01.03.2008 INCOMING | Maaş İkramiye | 1500", "INSTALLMENT SHOPPING | sofa | 1500",
                           "EXTRACT RECORDS, TO PAY | market | 1500,00"}
            << "3 RECORDS FOUND"
            << "4500"
            << "";
        QTest::newRow("an amount grouped")
            << "1.500,00"
            << QStringList{"01.03.2008 INCOMING | Maaş İkramiye | 1500", "INSTALLMENT SHOPPING | sofa | 1500",
                           "EXTRACT RECORDS, TO PAY | market | 1500,00"}
            << "3 RECORDS FOUND"
            << "4500"
            << "";
        QTest::newRow("a paid line by its amount")
            << "30" << QStringList{"EXTRACT RECORDS, PAID | phone | 30"} << "1 RECORD FOUND"
            << "30"
            << "";
        // A card is found by one of its fields, here the number, but it shows no amount. The
        // card's password field is not searched, so kirapass finds nothing, and KİRA above does
        // not list the card either.
        QTest::newRow("a card by its number")
            << "4543" << QStringList{"CARD INFORMATIONS | Gold | "} << "1 RECORD FOUND"
            << "0"
            << "";
        QTest::newRow("a card's password is not searched") << "kirapass" << QStringList{} << "0 RECORDS FOUND"
                                                           << "0"
                                                           << "";
        QTest::newRow("nothing found") << "zzz" << QStringList{} << "0 RECORDS FOUND"
                                       << "0"
                                       << "";
        // An empty box lists nothing rather than every record.
        QTest::newRow("nothing typed") << "" << QStringList{} << "0 RECORDS FOUND"
                                       << "0"
                                       << "";
    }
    void searches()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        QFETCH(QString, count);
        QFETCH(QString, sum);
        QFETCH(QString, note);
        Run r;
        QVERIFY(r.main);
        // find() returns true only if the window opened; the checks inside the callback run while
        // it is open.
        QVERIFY(r.find([&](FindWindow* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("FIND"));
            typeInto(textBox(w), typed);
            QCOMPARE(shownRows(w), rows);
            QCOMPARE(w->findChild<QLabel*>(QStringLiteral("findCount"))->text(), count);
            QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("findSum"))->text(), sum);
            QCOMPARE(w->findChild<QLabel*>(QStringLiteral("findUnreadable"))->text(), note);
        }));
    }

    // The list follows the typing: each key narrows it, and Backspace widens it again.
    void followsTheTyping()
    {
        Run r;
        QVERIFY(r.find([&](FindWindow* w) {
            QLineEdit* box = textBox(w);
            QTest::keyClicks(box, QStringLiteral("k"));
            // kira, Maaş İkramiye, ışık, Şeker, IRMAK balık, shoes kira, market
            QCOMPARE(w->rowCount(), 7);
            // Adding ir narrows the search to kir, which only kira and shoes kira contain; two
            // Backspaces go back to k and the seven rows return.
            QTest::keyClicks(box, QStringLiteral("ir"));
            QCOMPARE(w->rowCount(), 2);
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClick(box, Qt::Key_Backspace);
            QCOMPARE(w->rowCount(), 7);
            saveScreenshot(w, QStringLiteral("find-window"));
        }));
    }

    // Enter on a found entry brings the ledger to its month with the day selected.
    void enterShowsTheLedgerDay()
    {
        Run r;
        // The calendar stands on another month than the entry's.
        r.main->ledger()->findChild<QCalendarWidget*>(QStringLiteral("AYLAR"))->setSelectedDate(QDate(2008, 5, 20));
        // Another tab is shown too, so the switch back to tab 0 can be seen.
        r.main->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(3);
        QVERIFY(r.find([&](FindWindow* w) {
            typeInto(textBox(w), QStringLiteral("şeker"));
            // Return in the text box acts on the one row found and closes the window.
            QTest::keyClick(textBox(w), Qt::Key_Return);
            QVERIFY(!w->isVisible());
        }));
        QCOMPARE(r.main->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->currentIndex(), 0);
        // The ledger moves to 3 March, the day of the Şeker entry, and selects row 2 of the
        // outgoing list, which is the third day's row; the focus moves there as well.
        QCOMPARE(r.main->ledger()->selectedDate(), QDate(2008, 3, 3));
        ColumnList* outgoing = r.main->ledger()->descriptionList(LedgerSide::Outgoing);
        QCOMPARE(outgoing->selectedRow(), 2);
        QCOMPARE(outgoing->rowText(2), QStringLiteral("Şeker"));
        QCOMPARE(r.main->focusWidget(), outgoing);
    }

    // A double click on a found statement line brings up the statements tab with that line selected; Down and
    // Enter in the list do the same for a card.
    void chosenRowsShowTheirTab()
    {
        Run r;
        QVERIFY(r.find([&](FindWindow* w) {
            typeInto(textBox(w), QStringLiteral("market"));
            auto* list = w->findChild<QTreeView*>(QStringLiteral("findResults"));
            const QRect row = list->visualRect(list->model()->index(0, 1));
            // The row's description cell is clicked once and then double-clicked at its center.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        }));
        QCOMPARE(r.main->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->currentIndex(), 2);
        // market is the second to-pay line, so row 1 is selected in the statements tab.
        QCOMPARE(r.main->statements()->descriptionList(StatementTab::Side::ToPay)->selectedRow(), 1);

        QVERIFY(r.find([&](FindWindow* w) {
            typeInto(textBox(w), QStringLiteral("ziraat"));
            // Down moves the focus from the text box into the results list, where Return chooses
            // the card.
            QTest::keyClick(textBox(w), Qt::Key_Down);
            auto* list = w->findChild<QTreeView*>(QStringLiteral("findResults"));
            QCOMPARE(w->focusWidget(), list);
            QTest::keyClick(list, Qt::Key_Return);
        }));
        QCOMPARE(r.main->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->currentIndex(), 3);
        // The card tab shows the card found: the first entry of the name list, with box 2 holding
        // its number.
        QCOMPARE(r.main->cards()->nameList()->selectedRow(), 0);
        QCOMPARE(r.main->cards()->box(2)->text(), QStringLiteral("4543"));

        QVERIFY(r.find([&](FindWindow* w) {
            typeInto(textBox(w), QStringLiteral("sofa"));
            // Key_Enter, the keypad key, works like Return. sofa is the second purchase, so row 1
            // of the installments is selected.
            QTest::keyClick(textBox(w), Qt::Key_Enter);
        }));
        QCOMPARE(r.main->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->currentIndex(), 1);
        QCOMPARE(r.main->installments()->selectedRow(), 1);
    }

    // Finding reads the set and writes nothing into the data folder.
    void onlyReads()
    {
        Run r;
        // The data folder must not be empty here, or an unchanged snapshot would prove nothing.
        const QStringList before = folderSnapshot(r.h.tmp.dataFolder());
        QVERIFY(!before.isEmpty());
        QVERIFY(r.find([&](FindWindow* w) {
            typeInto(textBox(w), QStringLiteral("kira"));
            // Return here also jumps to the ledger, and even that leaves the folder as it was and
            // raises no message.
            QTest::keyClick(textBox(w), Qt::Key_Return);
        }));
        QVERIFY(r.find([&](FindWindow* w) { typeInto(textBox(w), QStringLiteral("1500")); }));
        QCOMPARE(folderSnapshot(r.h.tmp.dataFolder()), before);
        QVERIFY(r.h.prompter.texts().isEmpty());
    }

    // Thirty years of every day filled, 1,200 purchases, 1,500 statement lines a side and 120 cards: the index
    // is built once when the window opens, and the list follows each key within 50 ms.
    void followsEachKeyOnThirtyYears()
    {
        // Five empty file lists, in the Run order. Every month gets 31 days of entries, even
        // months that have fewer days.
        QList<Lines> set(5);
        for (int year = 1990; year < 2020; ++year) {
            for (int month = 1; month <= 12; ++month) {
                QList<Lines> days;
                for (int d = 1; d <= 31; ++d) {
                    // The incoming text is numbered by d * month and the outgoing text by year +
                    // d, so the search below matches only outgoing entries.
                    days.append({QStringLiteral("Maaş ödemesi %1").arg(d * month).toUtf8(), QByteArray::number(d * 10),
                                 QStringLiteral("Market alışverişi %1").arg(year + d).toUtf8(),
                                 QByteArray::number(d) + ",50"});
                }
                set[0] += ledgerBlock(QStringLiteral("TARIH%1%2").arg(year).arg(month).toLatin1(), days);
            }
        }
        for (int i = 0; i < 1200; ++i)
            set[1] +=
                Lines{QStringLiteral("Taksitli ürün %1").arg(i).toUtf8(), "15.02.2008 ", QByteArray::number(i), "12"};
        for (int i = 0; i < 1500; ++i) {
            set[2] += Lines{QStringLiteral("Ekstre satırı %1").arg(i).toUtf8(), QByteArray::number(i) + ",25"};
            set[3] += Lines{QStringLiteral("Ödenen satır %1").arg(i).toUtf8(), QByteArray::number(i) + ",75"};
        }
        for (int i = 0; i < 120; ++i) {
            // Each card has 19 lines, like the default card, with only the name and bank filled.
            Lines card(19);
            card[0] = QStringLiteral("Kart %1").arg(i).toUtf8();
            card[1] = "Banka";
            set[4] += card;
        }
        Run r(set);
        QVERIFY(r.main);

        // Timing starts before the menu action, so opened covers opening the window and building
        // its index.
        QElapsedTimer opening;
        opening.start();
        qint64 opened = -1;
        QList<qint64> keys;
        int rows = 0;
        QVERIFY(r.find([&](FindWindow* w) {
            opened = opening.elapsed();
            QLineEdit* box = textBox(w);
            // Pending events are handled first, so the first key's time does not include drawing
            // the newly opened window.
            QCoreApplication::processEvents();
            // Each key as it comes, the list drawn before the next.
            for (const QChar c : QStringLiteral("market alışverişi 2015")) {
                QElapsedTimer key;
                key.start();
                // Each character is typed alone, and events are processed before the timer is
                // read, so each time includes updating and drawing the list.
                typeText(box, QString(c));
                QCoreApplication::processEvents();
                keys.append(key.elapsed());
            }
            rows = w->rowCount();
        }));
        // "Market alışverişi 2015" is every outgoing entry of the days whose year and day add up to 2015.
        int expected = 0;
        // year + d = 2015 needs d from 1 to 31, so only the years 1990 to 2014 count, with d from
        // 25 down to 1. The daysInMonth check leaves out days a month lacks; here d is at most 25,
        // which fits every month, so the expected count is 25 * 12 = 300.
        for (int year = 1990; year < 2020; ++year) {
            const int d = 2015 - year;
            if (d >= 1 && d <= 31) {
                for (int month = 1; month <= 12; ++month)
                    expected += d <= QDate(year, month, 1).daysInMonth() ? 1 : 0;
            }
        }
        QCOMPARE(rows, expected);
        // The 22 key times are sorted. Element size / 2, here the twelfth, serves as the median,
        // and the last element is the slowest.
        QList<qint64> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        qInfo("find window opened in %lld ms; keys took %s ms (median %lld ms, slowest %lld ms)", opened,
              qPrintable([&] {
                  QStringList texts;
                  for (qint64 k : keys)
                      texts.append(QString::number(k));
                  return texts.join(QLatin1Char(' '));
              }()),
              sorted[sorted.size() / 2], sorted.back());
#if !defined(__SANITIZE_ADDRESS__)
        // The time limit is compiled out when the build defines __SANITIZE_ADDRESS__, as GCC does
        // under AddressSanitizer; the measured times are still printed.
        QVERIFY2(sorted[sorted.size() / 2] < 50, "the median key took 50 ms or more");
#endif
    }
};

QTEST_MAIN(TestFindWindow)
#include "TestFindWindow.moc"
