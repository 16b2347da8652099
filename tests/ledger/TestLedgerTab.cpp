/*
 * Tests LedgerTab as a user drives it: clicks, double-clicks, keys and the calendar go to its
 * named child widgets, and the results are read from those widgets and from the data folder. The
 * Ledger fixture builds a TabHarness over a written set with the clock fixed at 10 March 2008,
 * builds a LedgerModel on the opened working set, and shows the tab over it. Modal entry windows
 * are answered through onNextModal(), registered before the action that opens them. Confirmations
 * and messages go to the harness prompter, which records them and returns preset answers.
 */
#include "app/AppStyle.h"
#include "common/ColumnList.h"
#include "ledger/LedgerTab.h"
#include "support/LedgerBlock.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"
#include "support/TabHarness.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

using Lines = QList<QByteArray>;

namespace {

// The ledger tab on its own with its model, read as the Load reads it.
struct Ledger
{
    // Holds the window, clock, prompter, state and working set. It must outlive model and tab,
    // which member order ensures.
    TabHarness h;
    std::unique_ptr<LedgerModel> model;
    LedgerTab* tab = nullptr;

    // By default the rules use "," decimals and put the day first; typedAmountsAreReadAsMeant
    // builds other rules from a locale.
    explicit Ledger(const QList<Lines>& dataBlocks = {},
                    const RegionalRules& rules = RegionalRules(',', true, QStringLiteral("dd.MM.yyyy")))
        : h(rules)
    {
        Lines data;
        for (const Lines& b : dataBlocks)
            data += b;
        h.writeSet("kuzgun", {data});
        // The settings written to the set agree with the rules passed in, so the tab and the
        // stored settings read amounts the same way.
        h.writeSettings(rules.decimalSeparator() == QLatin1Char(',') ? "," : ".",
                        rules.dayFirst() ? "gg/aa/yyyy" : "aa/gg/yyyy");
        // The tab opens on the clock's month, so tests start on March 2008 with day 10 selected.
        h.clock.set(QDateTime(QDate(2008, 3, 10), QTime(9, 0)));
        if (h.open()) {
            model = std::make_unique<LedgerModel>(*h.workingSet, h.rules());
            tab = h.buildShowing<LedgerTab>(*model, h.state);
            // Reads the month once after building, as the Load does; the tab shows nothing before
            // this call.
            tab->reload();
        }
    }

    // Children are found by object name, so a renamed widget makes these return null.
    template <typename T> T* get(const QString& name) const { return tab->findChild<T*>(name); }
    ColumnList* list(const QString& name) const { return get<ColumnList>(name); }
    QCalendarWidget* calendar() const { return get<QCalendarWidget>(QStringLiteral("AYLAR")); }
    QString text(const QString& name) const
    {
        // Some values are shown in line edits and others in labels; the label lookup dereferences
        // without a check.
        if (auto* edit = get<QLineEdit>(name))
            return edit->text();
        return get<QLabel>(name)->text();
    }
    QStringList column(const QString& name) const
    {
        const auto* l = get<QListWidget>(name);
        QStringList rows;
        for (int i = 0; i < l->count(); ++i)
            rows.append(l->item(i)->text());
        return rows;
    }
    Lines dataAtRest() const { return TempFolders::unscrambledLines(h.set().atRestPath(DataFile::DATA)); }

    void showMonth(int year, int month, int day = 1) { calendar()->setSelectedDate(QDate(year, month, day)); }

    // The centre of a row's rectangle. Clicks there hit that row as long as it is visible in the
    // viewport.
    QPoint rowCenter(ColumnList* l, int row) const { return l->visualItemRect(l->item(row)).center(); }
    void clickRow(const QString& name, int row) const
    {
        QTest::mouseClick(list(name)->viewport(), Qt::LeftButton, {}, rowCenter(list(name), row));
    }

    // Double-clicks a description row and answers the entry window.
    void enter(const QString& descriptionList, int row, const QString& description, const QString& amount,
               const char* button = "TAMAM")
    {
        // Registered before the double-click, because the modal window blocks until it closes; the
        // callback fills it in and presses the button while it is open.
        onNextModal([=](QWidget* window) {
            auto* desc = window->findChild<QLineEdit*>(QStringLiteral("AÇIKLAMA"));
            auto* total = window->findChild<QLineEdit*>(QStringLiteral("TOTAL"));
            desc->setText(description);
            total->setText(amount);
            QTest::mouseClick(window->findChild<QPushButton*>(QString::fromUtf8(button)), Qt::LeftButton);
        });
        // The single click selects the row first, so the double-click edits that row's day.
        clickRow(descriptionList, row);
        QTest::mouseDClick(list(descriptionList)->viewport(), Qt::LeftButton, {},
                           rowCenter(list(descriptionList), row));
    }
};

// The two description lists, the ones that open the entry window and take Delete and Return.
const QString kIn = QStringLiteral("GİRENAÇIKLAMA");
const QString kOut = QStringLiteral("ÇIKANAÇIKLAMA");

} // namespace

class TestLedgerTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Applies the application style once, so widget sizes and screenshots match the running
    // program.
    void initTestCase() { AppStyle::apply(); }

    void opensOnTodaysMonth()
    {
        Ledger l;
        QVERIFY(l.tab);
        QCOMPARE(l.calendar()->selectedDate(), QDate(2008, 3, 10));
        QCOMPARE(l.text(QStringLiteral("AYADI")), QStringLiteral("2008. YEAR 3. MONTH REPORT"));
        // March has 31 days, so each column has 31 rows.
        QCOMPARE(l.list(QStringLiteral("GİRENNO"))->count(), 31);
        QCOMPARE(l.text(QStringLiteral("GİRENTOPLAM")), QStringLiteral("0"));
        QCOMPARE(l.text(QStringLiteral("FARK")), QStringLiteral("0"));
        QCOMPARE(l.get<QPushButton>(QStringLiteral("AYSİL"))->text(), QStringLiteral("DELETE ALL MONTH DATAS"));
        QCOMPARE(l.get<QLabel>(QStringLiteral("Label3"))->text(), QStringLiteral("RECORDED MOTHS :"));
    }

    void rowsFollowTheMonth_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("firstDayName");
        // 1 February 2008 was a Friday and 1 February 2009 a Sunday, which the tab writes in
        // capitals. Leap years decide 29 or 28 rows.
        QTest::newRow("February 2008") << QDate(2008, 2, 10) << 29 << "Friday";
        QTest::newRow("February 2009") << QDate(2009, 2, 10) << 28 << "SUNDAY";
        QTest::newRow("January 2009") << QDate(2009, 1, 20) << 31 << "Thursday";
        QTest::newRow("the 31st of a 31-day month") << QDate(2008, 8, 31) << 31 << "Friday";
        QTest::newRow("April") << QDate(2008, 4, 30) << 30 << "Tuesday";
    }
    void rowsFollowTheMonth()
    {
        QFETCH(QDate, date);
        QFETCH(int, rows);
        QFETCH(QString, firstDayName);
        Ledger l;
        l.calendar()->setSelectedDate(date);
        // All eight columns, four per side, must have one row per day of the month.
        for (const char* name : {"GİRENNO", "GİRENADI", "GİRENAÇIKLAMA", "GİRENTOTAL", "ÇIKANNO", "ÇIKANADI",
                                 "ÇIKANAÇIKLAMA", "ÇIKANTOTAL"})
            QCOMPARE(l.list(QString::fromUtf8(name))->count(), rows);
        QCOMPARE(l.column(QStringLiteral("GİRENNO")).first(), QStringLiteral("1"));
        QCOMPARE(l.column(QStringLiteral("GİRENNO")).last(), QString::number(rows));
        QCOMPARE(l.column(QStringLiteral("GİRENADI")).first(), firstDayName);
        QCOMPARE(l.column(QStringLiteral("ÇIKANADI")).first(), firstDayName);
        for (int d = 1; d <= rows; ++d) {
            const QDate day(date.year(), date.month(), d);
            // Every Sunday row, not only the first, is written in capitals.
            if (day.dayOfWeek() == Qt::Sunday)
                QCOMPARE(l.column(QStringLiteral("GİRENADI"))[d - 1], QStringLiteral("SUNDAY"));
        }
    }

    void typedEntryReachesTheDataFolder()
    {
        Ledger l;
        // Row 4 is day 5 and row 5 is day 6. The outgoing entry on row 0 is day 1.
        l.enter(kIn, 4, QStringLiteral("salary, March"), QStringLiteral("100"));
        // "0.5" is taken as a number under "," rules and stored as "0,50"; the empty prompter
        // shows nothing was refused.
        l.enter(kIn, 5, QStringLiteral("bonus"), QStringLiteral("0.5"));
        l.enter(kOut, 0, QStringLiteral("rent"), QStringLiteral("30,25"));
        QCOMPARE(l.h.prompter.shown.size(), 0);
        QCOMPARE(l.column(kIn)[4], QStringLiteral("salary, March"));
        QCOMPARE(l.column(QStringLiteral("GİRENTOTAL"))[5], QStringLiteral("0,50"));
        QCOMPARE(l.column(QStringLiteral("ÇIKANTOTAL"))[0], QStringLiteral("30,25"));
        // 100 + 0,50 shown as "100,5", and 100,5 − 30,25 = 70,25.
        QCOMPARE(l.text(QStringLiteral("GİRENTOPLAM")), QStringLiteral("100,5"));
        QCOMPARE(l.text(QStringLiteral("ÇIKANTOPLAM")), QStringLiteral("30,25"));
        QCOMPARE(l.text(QStringLiteral("FARK")), QStringLiteral("70,25"));
        QCOMPARE(l.tab->difference(), QStringLiteral("70,25"));

        const Lines data = l.dataAtRest();
        // The password line plus one 125-line block for March.
        QCOMPARE(data.size(), 126);
        QCOMPARE(data.mid(0, 2), (Lines{"kuzgun", "TARIH20083"}));
        // Day 1's four lines start at index 2, after the password line and the marker; day 5
        // starts at 2 + 4 × 4 = 18.
        QCOMPARE(data.mid(2, 4), (Lines{"", "", "rent", "30,25"}));
        QCOMPARE(data.mid(2 + 16, 4), (Lines{"salary, March", "100", "", ""}));
        QCOMPARE(data.mid(2 + 20, 4), (Lines{"bonus", "0,50", "", ""}));
        QCOMPARE(l.column(QStringLiteral("KAYITLIAYLAR")), QStringList{"2008 .YEAR 3. MONTH"});
        saveScreenshot(&l.h.window, QStringLiteral("ledger-tab"));
    }

    void refusedAmountKeepsTheWindowOpen()
    {
        Ledger l;
        QStringList afterRefusal;
        bool stillOpen = false;
        onNextModal([&](QWidget* window) {
            saveScreenshot(window, QStringLiteral("day-entry-window"));
            auto* total = window->findChild<QLineEdit*>(QStringLiteral("TOTAL"));
            // Three digits after "," are refused rather than rounded or read as thousands.
            total->setText(QStringLiteral("12,345"));
            // Return presses the window's default button and triggers the check; the window must
            // stay visible afterwards.
            QTest::keyClick(total, Qt::Key_Return);
            stillOpen = window->isVisible();
            afterRefusal.append(total->text());
            // Cancel closes the window without writing the refused amount.
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("İPTAL")), Qt::LeftButton);
        });
        // Return on the list with no row selected opens the entry window for day 1.
        QTest::keyClick(l.list(kIn), Qt::Key_Return);
        QVERIFY(stillOpen);
        // Nothing is cut: the box keeps what was typed for the user to mend.
        QCOMPARE(afterRefusal, QStringList{"12,345"});
        QCOMPARE(l.h.prompter.texts(), QStringList{"Please use only numbers...."});
        QCOMPARE(l.column(QStringLiteral("GİRENTOTAL"))[0], QString());
    }

    void enterWithoutSelectionEditsDayOne()
    {
        Ledger l;
        onNextModal([](QWidget* window) {
            auto* desc = window->findChild<QLineEdit*>(QStringLiteral("AÇIKLAMA"));
            desc->setText(QStringLiteral("first"));
            QTest::keyClick(desc, Qt::Key_Return);
        });
        QTest::keyClick(l.list(kOut), Qt::Key_Return);
        QCOMPARE(l.column(kOut)[0], QStringLiteral("first"));
        QCOMPARE(l.h.state.side, QStringLiteral("CIKAN"));
        QCOMPARE(l.dataAtRest()[4], QByteArray("first"));
    }

    void entryWindowShowsTheSelectedDay()
    {
        Ledger l({ledgerBlock("TARIH20083", {{}, {}, {"gift", "7,50", "", ""}})});
        // A click on any incoming column selects that row on the whole side, so Return on the
        // description list opens day 3.
        l.clickRow(QStringLiteral("GİRENTOTAL"), 2);
        QString shownDescription, shownAmount;
        onNextModal([&](QWidget* window) {
            shownDescription = window->findChild<QLineEdit*>(QStringLiteral("AÇIKLAMA"))->text();
            shownAmount = window->findChild<QLineEdit*>(QStringLiteral("TOTAL"))->text();
            // Closing the window needs a saved entry to keep its values; the check is only that it
            // showed day 3's values.
            window->close(); // the close box saves like OK and CANCEL
        });
        QTest::keyClick(l.list(kIn), Qt::Key_Return);
        QCOMPARE(shownDescription, QStringLiteral("gift"));
        QCOMPARE(shownAmount, QStringLiteral("7,50"));
        // The side of the last opened entry is kept in the shared harness state.
        QCOMPARE(l.h.state.side, QStringLiteral("GIREN"));
    }

    void cancelOnANewMonthCreatesItsBlock()
    {
        Ledger l({ledgerBlock("TARIH20082")});
        // February 2009 has no block; the tab only shows it and writes nothing yet.
        l.showMonth(2009, 2);
        onNextModal([](QWidget* window) {
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("İPTAL")), Qt::LeftButton);
        });
        // Even a cancelled entry saves the month, which appends an empty block.
        QTest::keyClick(l.list(kIn), Qt::Key_Return);
        const Lines data = l.dataAtRest();
        // The password line and two blocks of 125 lines; the new block's marker is at index 1 +
        // 125 = 126 and every slot line after it is empty.
        QCOMPARE(data.size(), 1 + 2 * 125);
        QCOMPARE(data[126], QByteArray("TARIH20092"));
        for (int i = 127; i < data.size(); ++i)
            QVERIFY(data[i].isEmpty());
        QCOMPARE(l.column(QStringLiteral("KAYITLIAYLAR")), (QStringList{"2008 .YEAR 2. MONTH", "2009 .YEAR 2. MONTH"}));
    }

    void slotsPastTheMonthsEndAreKept()
    {
        // February with something stored in slot 30, written there by another program or an old run.
        Ledger l({ledgerBlock("TARIH20092", {{"a", "1", "", ""},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {"kept", "9", "", ""}})});
        l.showMonth(2009, 2);
        // The total counts slot 30's 9 along with day 1's 1, even though February 2009 shows only
        // 28 rows.
        QCOMPARE(l.text(QStringLiteral("GİRENTOPLAM")), QStringLiteral("10"));
        l.enter(kIn, 0, QStringLiteral("b"), QStringLiteral("2"));
        const Lines data = l.dataAtRest();
        QCOMPARE(data.mid(2, 2), (Lines{"b", "2"}));
        // Index 2 + 29 × 4 is slot 30's first line, kept byte for byte through the rewrite of day
        // 1.
        QCOMPARE(data.mid(2 + 29 * 4, 2), (Lines{"kept", "9"}));
    }

    void removingAnEntry_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Delete key, Yes") << true << false;
        QTest::newRow("Delete key, No") << false << false;
        QTest::newRow("Remove Record, Yes") << true << true;
    }
    void removingAnEntry()
    {
        QFETCH(bool, answer);
        QFETCH(bool, byMenu);
        Ledger l({ledgerBlock("TARIH20083", {{"a", "1", "b", "2"}, {"c", "3", "d", "4"}})});
        // One answer for the one confirmation the removal asks.
        l.h.prompter.answers = {answer};
        if (byMenu) {
            l.clickRow(kOut, 1);
            // The menu action removes the outgoing entry of the selected row, day 2.
            l.tab->findChild<QAction*>(QStringLiteral("sil2"))->trigger();
        } else {
            QTest::keyClick(l.list(kOut), Qt::Key_Delete); // no selection: day 1
        }
        QCOMPARE(l.h.prompter.shown.size(), 1);
        QCOMPARE(l.h.prompter.shown[0].text, QStringLiteral("This record will be deleted. Are you sure ?"));
        QCOMPARE(l.h.prompter.shown[0].title, QStringLiteral("Important !!!"));
        QVERIFY(l.h.prompter.shown[0].question);
        const int day = byMenu ? 1 : 0;
        const Lines data = l.dataAtRest();
        const Lines before = day == 0 ? Lines{"a", "1", "b", "2"} : Lines{"c", "3", "d", "4"};
        const Lines after = day == 0 ? Lines{"a", "1", "", ""} : Lines{"c", "3", "", ""};
        // Only the outgoing pair is blanked on Yes; the incoming pair stays, so the incoming total
        // is 1 + 3 = 4 in every case.
        QCOMPARE(data.mid(2 + day * 4, 4), answer ? after : before);
        QCOMPARE(l.text(QStringLiteral("GİRENTOPLAM")), QStringLiteral("4"));
    }

    void rightClickWithoutSelectionExplains()
    {
        Ledger l;
        // A right press over a row with nothing selected only explains and opens no menu.
        QTest::mousePress(l.list(kIn)->viewport(), Qt::RightButton, {}, l.rowCenter(l.list(kIn), 3));
        QCOMPARE(l.h.prompter.texts(), QStringList{"Please select a record to action..."});
        QCOMPARE(l.h.prompter.shown[0].icon, Prompter::Icon::Information);
        QCOMPARE(l.list(kIn)->selectedRow(), -1); // the right button does not select

        l.h.prompter.clear();
        // Once a row is selected, the same right press opens the context menu instead.
        l.clickRow(kIn, 3);
        auto* menu = l.tab->findChild<QMenu*>(QStringLiteral("SAGKLIK1"));
        QTest::mousePress(l.list(kIn)->viewport(), Qt::RightButton, {}, l.rowCenter(l.list(kIn), 3));
        QVERIFY(l.h.prompter.shown.isEmpty());
        // The menu opens through the event loop, so QTRY_VERIFY waits for it to become visible.
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Remove Record"));
        menu->hide();
    }

    void clickingAColumnSelectsTheSideRow()
    {
        Ledger l({ledgerBlock("TARIH20083", {{}, {}, {}, {}, {"fuel", "45,10", "tax", "12"}})});
        // Clicking one column of a side selects that row on its own side only, so the two sides
        // can hold different rows.
        l.clickRow(QStringLiteral("ÇIKANADI"), 9);
        l.clickRow(QStringLiteral("GİRENTOTAL"), 4);
        for (const char* name : {"GİRENNO", "GİRENADI", "GİRENAÇIKLAMA", "GİRENTOTAL"})
            QCOMPARE(l.list(QString::fromUtf8(name))->selectedRow(), 4);
        for (const char* name : {"ÇIKANNO", "ÇIKANADI", "ÇIKANAÇIKLAMA", "ÇIKANTOTAL"})
            QCOMPARE(l.list(QString::fromUtf8(name))->selectedRow(), 9);
        // The full line is the description, then sixteen spaces, then the amount. An empty
        // outgoing row leaves just the sixteen spaces.
        QCOMPARE(l.text(QStringLiteral("ALTFULL")),
                 QStringLiteral("fuel") + QString(16, ' ') + QStringLiteral("45,10"));
        QCOMPARE(l.text(QStringLiteral("ALTFULL2")), QString(16, ' '));
    }

    void fullLineShowsTheSelectedEntryAsItIsNow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("outgoing");
        const auto full = [](const char* description, const char* amount) {
            return QString::fromLatin1(description) + QString(16, ' ') + QString::fromLatin1(amount);
        };
        QTest::newRow("Delete, Yes") << "delete yes" << full("", "") << full("rent", "50");
        QTest::newRow("Delete, No") << "delete no" << full("salary", "100") << full("rent", "50");
        QTest::newRow("entry changed") << "enter" << full("bonus", "7") << full("rent", "50");
        // Changing month, by the calendar or by the recorded list, blanks both full lines instead
        // of showing a row of the new month.
        QTest::newRow("another month") << "month" << QString() << QString();
        QTest::newRow("a recorded month") << "recorded" << QString() << QString();
    }
    void fullLineShowsTheSelectedEntryAsItIsNow()
    {
        QFETCH(QString, action);
        QFETCH(QString, incoming);
        QFETCH(QString, outgoing);
        Ledger l({ledgerBlock("TARIH20083", {{}, {}, {"salary", "100", "rent", "50"}}),
                  ledgerBlock("TARIH20084", {{}, {}, {"april", "9", "", ""}})});
        // Selects day 3 on both sides, so both full lines show March's day 3 before the action.
        l.clickRow(kOut, 2);
        l.clickRow(kIn, 2);
        QCOMPARE(l.text(QStringLiteral("ALTFULL")),
                 QStringLiteral("salary") + QString(16, ' ') + QStringLiteral("100"));
        if (action.startsWith(QLatin1String("delete"))) {
            l.h.prompter.answers = {action == QLatin1String("delete yes")};
            QTest::keyClick(l.list(kIn), Qt::Key_Delete);
        } else if (action == QLatin1String("enter")) {
            l.enter(kIn, 2, QStringLiteral("bonus"), QStringLiteral("7"));
        } else if (action == QLatin1String("month")) {
            l.showMonth(2008, 4, 3);
        } else {
            // The list's text order puts March at row 0 and April at row 1.
            l.list(QStringLiteral("KAYITLIAYLAR"))->setCurrentRow(1); // "2008 .YEAR 4. MONTH"
        }
        QCOMPARE(l.text(QStringLiteral("ALTFULL")), incoming);
        QCOMPARE(l.text(QStringLiteral("ALTFULL2")), outgoing);
    }

    void calendarClickSelectsTheDayOnBothSides()
    {
        Ledger l({ledgerBlock("TARIH20083", {{},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {"last", "1", "out", "2"}})});
        auto* calendar = l.calendar();
        // The view's cells: find the one showing the 31st and click it.
        auto* view = calendar->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(view);
        QModelIndex cell;
        for (int r = 0; r < view->model()->rowCount() && !cell.isValid(); ++r) {
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                const QModelIndex i = view->model()->index(r, c);
                // The first rows can show days of the month before. Only rows past 3 are searched,
                // so the 31 found is March 31.
                if (r > 3 && i.data().toInt() == 31)
                    cell = i;
            }
        }
        QVERIFY(cell.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QCOMPARE(calendar->selectedDate(), QDate(2008, 3, 31));
        // The calendar date selects row 30, day 31, on both sides, and the outgoing full line
        // shows that day.
        QCOMPARE(l.list(kIn)->selectedRow(), 30);
        QCOMPARE(l.list(QStringLiteral("ÇIKANNO"))->selectedRow(), 30);
        QCOMPARE(l.text(QStringLiteral("ALTFULL2")), QStringLiteral("out") + QString(16, ' ') + QStringLiteral("2"));
    }

    void recordedMonthsSortAsTextAndOpenTheirMonth()
    {
        Ledger l({ledgerBlock("TARIH20082"), ledgerBlock("TARIH200810", {{"oct", "5", "", ""}}),
                  ledgerBlock("TARIH200811"), ledgerBlock("TARIH200712", {{"december", "1,5", "", ""}}),
                  ledgerBlock("TARIH20085"), ledgerBlock("TARIH20086"), ledgerBlock("TARIH20087")});
        // Sorted as text, not by date, so "10." and "11." come before "2." and 2007 comes first.
        QCOMPARE(
            l.column(QStringLiteral("KAYITLIAYLAR")),
            (QStringList{"2007 .YEAR 12. MONTH", "2008 .YEAR 10. MONTH", "2008 .YEAR 11. MONTH", "2008 .YEAR 2. MONTH",
                         "2008 .YEAR 5. MONTH", "2008 .YEAR 6. MONTH", "2008 .YEAR 7. MONTH"}));
        saveScreenshot(l.tab->findChild<QListWidget*>(QStringLiteral("KAYITLIAYLAR")),
                       QStringLiteral("recorded-months"));
        auto* months = l.get<QListWidget>(QStringLiteral("KAYITLIAYLAR"));
        QTest::mouseClick(months->viewport(), Qt::LeftButton, {}, months->visualItemRect(months->item(0)).center());
        // Opening December 2007 keeps the selected day, the 10th from the clock.
        QCOMPARE(l.calendar()->selectedDate(), QDate(2007, 12, 10));
        QCOMPARE(l.column(kIn)[0], QStringLiteral("december"));
        QCOMPARE(l.text(QStringLiteral("GİRENTOPLAM")), QStringLiteral("1,5"));
        // After the jump, focus goes to the incoming description list so Return can edit right
        // away.
        QCOMPARE(l.h.window.focusWidget(), l.list(kIn));
    }

    void recordedMonthKeepsTheDayWhereItCan()
    {
        Ledger l({ledgerBlock("TARIH20082")});
        // 31 March is selected so that the move into February must clamp the day.
        l.showMonth(2008, 3, 31);
        auto* months = l.get<QListWidget>(QStringLiteral("KAYITLIAYLAR"));
        QTest::mouseClick(months->viewport(), Qt::LeftButton, {}, months->visualItemRect(months->item(0)).center());
        // February 2008 has 29 days, so the 31st becomes the 29th.
        QCOMPARE(l.calendar()->selectedDate(), QDate(2008, 2, 29));
        QCOMPARE(l.list(kIn)->count(), 29);
    }

    void deletingAMonth_data()
    {
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<bool>("answer");
        QTest::newRow("recorded month, Yes") << QByteArray("TARIH20083") << true;
        QTest::newRow("recorded month, No") << QByteArray("TARIH20083") << false;
        QTest::newRow("month not in the file, Yes") << QByteArray("TARIH20085") << true;
    }
    void deletingAMonth()
    {
        QFETCH(QByteArray, marker);
        QFETCH(bool, answer);
        Ledger l({ledgerBlock("TARIH20082", {{"a", "1", "", ""}}), ledgerBlock(marker, {{"b", "2", "c", "3"}})});
        const Lines before = l.dataAtRest();
        l.h.prompter.answers = {answer};
        // The confirmation is asked before anything is written; answering No stops with no further
        // message and no change.
        QTest::mouseClick(l.get<QPushButton>(QStringLiteral("AYSİL")), Qt::LeftButton);
        QCOMPARE(l.h.prompter.shown[0].text,
                 QStringLiteral("All records about this month will be deleted are you sure ?"));
        QCOMPARE(l.h.prompter.shown[0].title, QStringLiteral("Important !!!"));
        if (!answer) {
            QCOMPARE(l.h.prompter.shown.size(), 1);
            QCOMPARE(l.dataAtRest(), before);
            return;
        }
        QCOMPARE(l.h.prompter.texts().last(), QStringLiteral("All records about this month deleted..."));
        if (marker == "TARIH20083") {
            // March is the last block, so dropping it leaves the password line and February's 125
            // lines.
            QCOMPARE(l.dataAtRest(), before.mid(0, 126));
            QCOMPARE(l.column(QStringLiteral("KAYITLIAYLAR")), QStringList{"2008 .YEAR 2. MONTH"});
        } else {
            // The shown month, March, has no block here, so the file is unchanged; the tab still
            // reports the month deleted and shows it empty.
            QCOMPARE(l.dataAtRest(), before);
        }
        QCOMPARE(l.column(kIn)[0], QString());
        QCOMPARE(l.text(QStringLiteral("GİRENTOPLAM")), QStringLiteral("0"));
        QCOMPARE(l.text(QStringLiteral("FARK")), QStringLiteral("0"));
    }

    void typedAmountsAreReadAsMeant_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("refused");
        // With "." decimals, "," is taken as a group separator when three digits follow it.
        QTest::newRow("en_US 1,234.56") << "en_US"
                                        << "1,234.56"
                                        << "1234.56"
                                        << "1234.56" << false;
        QTest::newRow("en_US 1,234") << "en_US"
                                     << "1,234"
                                     << "1234"
                                     << "1234" << false;
        // A "," followed by one digit is read as decimals even under en_US, and the amount is
        // stored with two decimals as "12.50".
        QTest::newRow("en_US 12,5") << "en_US"
                                    << "12,5"
                                    << "12.50"
                                    << "12.5" << false;
        // Three digits after the decimal point are refused rather than cut to two.
        QTest::newRow("en_US 1.234 is not cut") << "en_US"
                                                << "1.234"
                                                << ""
                                                << "0" << true;
        QTest::newRow("en_US 1,23,4") << "en_US"
                                      << "1,23,4"
                                      << ""
                                      << "0" << true;
        // With "," decimals the dots group thousands, so "125.000,75" is stored as "125000,75".
        QTest::newRow("tr_TR 125.000,75") << "tr_TR"
                                          << "125.000,75"
                                          << "125000,75"
                                          << "125000,75" << false;
        QTest::newRow("tr_TR 1.500,5") << "tr_TR"
                                       << "1.500,5"
                                       << "1500,50"
                                       << "1500,5" << false;
        // Under tr_TR a dot followed by three digits groups thousands, so "1.234" is 1234 and not
        // 1,234.
        QTest::newRow("tr_TR 1.234") << "tr_TR"
                                     << "1.234"
                                     << "1234"
                                     << "1234" << false;
        QTest::newRow("tr_TR 1,234 is not cut") << "tr_TR"
                                                << "1,234"
                                                << ""
                                                << "0" << true;
        QTest::newRow("tr_TR lone separator") << "tr_TR"
                                              << ","
                                              << ""
                                              << "0" << true;
    }
    void typedAmountsAreReadAsMeant()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, total);
        QFETCH(bool, refused);
        // The tab and the stored settings both follow the locale's separator and day order.
        Ledger l({}, RegionalRules::fromLocale(QLocale(locale)));
        QString boxAfter;
        onNextModal([&](QWidget* window) {
            auto* box = window->findChild<QLineEdit*>(QStringLiteral("TOTAL"));
            box->setText(typed);
            QTest::keyClick(box, Qt::Key_Return);
            boxAfter = box->text();
            // A refused amount leaves the window open, and Escape closes it without saving.
            if (window->isVisible())
                QTest::keyClick(box, Qt::Key_Escape);
        });
        QTest::keyClick(l.list(kIn), Qt::Key_Return);
        QCOMPARE(l.h.prompter.texts(), refused ? QStringList{"Please use only numbers...."} : QStringList{});
        // An accepted amount is rewritten in the box in its stored form; a refused one is left as
        // typed.
        QCOMPARE(boxAfter, refused ? typed : stored);
        QCOMPARE(l.column(QStringLiteral("GİRENTOTAL"))[0], stored);
        QCOMPARE(l.text(QStringLiteral("GİRENTOPLAM")), total);
        if (!refused)
            QCOMPARE(l.dataAtRest().value(3), stored.toLatin1());
    }

    void failedSaveSaysSoAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<QString>("shown"); // day 1 afterwards
        QTest::newRow("the month in the file") << QByteArray("TARIH20083") << "a";
        QTest::newRow("a month not in the file") << QByteArray("TARIH20084") << "";
    }
    void failedSaveSaysSoAndChangesNothing()
    {
        QFETCH(QByteArray, marker);
        QFETCH(QString, shown);
        Ledger l({ledgerBlock(marker, {{"a", "1", "", ""}})});
        const Lines before = l.dataAtRest();
        // Kept to show that the working copy is not touched when its rewrite fails.
        const QByteArray working = TempFolders::readAll(l.h.set().workingPath(DataFile::DATA));
        // A folder where the temporary file must go: it cannot be written.
        QDir().mkdir(l.h.set().transferPath());
        // A folder where the temporary file must be created makes the rewrite fail before anything
        // is written.
        QDir().mkdir(l.h.set().transferPath() + QStringLiteral("/x"));
        l.enter(kIn, 0, QStringLiteral("changed"), QStringLiteral("5"));
        // The user gets one message and no second one about the data folder.
        QCOMPARE(l.h.prompter.shown.size(), 1);
        QVERIFY(l.h.prompter.texts()[0].startsWith(QLatin1String("This change could not be saved")));
        QCOMPARE(TempFolders::readAll(l.h.set().workingPath(DataFile::DATA)), working);
        QCOMPARE(l.dataAtRest(), before);
        // For a month not in the file the day stays empty and its amount column shows nothing.
        QCOMPARE(l.column(kIn)[0], shown); // the month as it was saved last
        QCOMPARE(l.column(QStringLiteral("GİRENTOTAL"))[0], shown.isEmpty() ? QString() : QStringLiteral("1"));
    }

    void missingWorkingCopyStartsWithThePasswordLine()
    {
        Ledger l;
        // The working copy is gone after opening. The next change must build a new one that starts
        // with the password line.
        QFile::remove(l.h.set().workingPath(DataFile::DATA));
        l.showMonth(2008, 4);
        // Reading a month from the missing copy shows zeros and reports nothing.
        QCOMPARE(l.text(QStringLiteral("GİRENTOPLAM")), QStringLiteral("0"));
        l.enter(kIn, 0, QStringLiteral("x"), QStringLiteral("1"));
        const Lines data = l.dataAtRest();
        // The password line plus April's one block; nothing of the removed copy survives.
        QCOMPARE(data.size(), 126);
        QCOMPARE(data[0], QByteArray("kuzgun"));
        QCOMPARE(data[1], QByteArray("TARIH20084"));
    }
};

// A full QApplication main, because the tab and its modal windows are real widgets.
QTEST_MAIN(TestLedgerTab)
#include "TestLedgerTab.moc"
