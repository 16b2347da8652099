/*
 * Drives the installment tab through its real windows on a clock fixed at 10 May 2008 with comma
 * decimals, and checks both the shown columns and the stored file. Each test builds an
 * Installments fixture. The fixture writes a set holding the given records, opens it through
 * TabHarness and shows an InstallmentTab over an InstallmentModel. A window the tab opens modally
 * is handled by a callback registered with onNextModal, and that callback must be registered
 * before the click that opens the window. Messages go to the harness prompter, whose recorded
 * texts and preset answers the tests read and set.
 */
#include "app/AppStyle.h"
#include "common/ColumnList.h"
#include "installments/InstallmentModel.h"
#include "installments/InstallmentTab.h"
#include "installments/PurchaseAddDialog.h"
#include "installments/PurchaseEditDialog.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"
#include "support/TabHarness.h"

#include <QCalendarWidget>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>

using Lines = QList<QByteArray>;

namespace {

// The installment tab on its own, on 10 May 2008, comma and day first.
struct Installments
{
    // Owns the temporary set, the settings, the clock and the prompter that the tests inspect
    // through h.
    TabHarness h;
    std::unique_ptr<InstallmentModel> model;
    // Stays null when the set fails to open, which is what QVERIFY(t.tab) in tableAsOfToday guards
    // against.
    InstallmentTab* tab = nullptr;

    // Records are four lines per purchase, as in kThree, and are written under the "kuzgun" line
    // of the set.
    explicit Installments(const Lines& records = {})
    {
        h.writeSet("kuzgun", {{}, records});
        h.writeSettings(",", "gg/aa/yyyy");
        // Fixing the time makes the paid counts, the end dates and the add window's default date
        // the same on every run.
        h.clock.set(QDateTime(QDate(2008, 5, 10), QTime(9, 0)));
        // The model and the tab are made only if the set opens, and the model is reloaded only
        // once the tab over it exists.
        if (h.open()) {
            model = std::make_unique<InstallmentModel>(*h.workingSet, h.session->rules(), h.session->clock());
            tab = h.buildShowing<InstallmentTab>(*model, h.state);
            model->reload();
        }
    }

    // Each column of the table is its own ColumnList, looked up here by name.
    ColumnList* list(const char* name) const { return tab->list(QString::fromUtf8(name)); }
    // Collects every item text of one column from top to bottom, so a whole column can be compared
    // with a QStringList.
    QStringList column(const char* name) const
    {
        QStringList rows;
        for (int i = 0; i < list(name)->count(); ++i)
            rows.append(list(name)->item(i)->text());
        return rows;
    }
    // The at-rest TAKSIT file as plain lines: first the "kuzgun" line, then four lines per
    // purchase (description, date with a trailing space, amount, count).
    Lines file() const { return TempFolders::unscrambledLines(h.set().atRestPath(DataFile::TAKSIT)); }
    // Clicks the centre of the item's visual rectangle, so the row must already be scrolled into
    // view, as clickingSelectsTheRowEverywhere does for row 45.
    void clickRow(const char* name, int row) const
    {
        ColumnList* l = list(name);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }

    // What add types into the window; an invalid date leaves the window's own date, which is today
    // on the fixed clock.
    struct Entry
    {
        QString description;
        QString amount;
        QString count;
        QDate date;
    };
    // Opens the add window and types an entry; 'key' ends it with Enter in that box instead of "O K".
    void add(const Entry& e, const char* key = nullptr)
    {
        // Registered before the click on the tab's Command1 below, because that click opens the
        // window modally and this callback is what fills it and closes it.
        onNextModal([=](QWidget* w) {
            auto* window = static_cast<InstallmentEntry*>(w);
            window->descriptionBox()->setText(e.description);
            window->amountBox()->setText(e.amount);
            window->countBox()->setText(e.count);
            if (e.date.isValid())
                window->dateBox()->setDate(e.date);
            if (key)
                QTest::keyClick(window->findChild<QLineEdit*>(QString::fromLatin1(key)), Qt::Key_Return);
            else
                QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
            if (window->isVisible()) // a refused amount keeps it open
                window->reject();
        });
        QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    }
};

// Three purchases of four lines each. The second one is described "12", which is the same text as
// the other two purchases' counts.
const Lines kThree = {"tv",  "20.01.2008 ", "1200",  "12",          "12",  "01.03.2008 ",
                      "300", "3",           "phone", "15.04.2008 ", "600", "12"};

} // namespace

class TestInstallmentTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Applies the application style once, before any window is shown or saved as a screenshot.
    void initTestCase() { AppStyle::apply(); }

    void tableAsOfToday()
    {
        // On 10 May 2008 the tv (1200 in 12) has 4 paid, leaving 1200 − 4×100 = 800. The "12"
        // purchase (300 in 3) has 2 paid, leaving 100, and the phone (600 in 12) has 1 paid,
        // leaving 550. Text1 sums the totals (2100) and Text2 the remainders (1450). Text3 sums
        // the monthly amounts, 100+100+50 = 250, and Text4 the paid amounts, 400+200+50 = 650.
        Installments t(kThree);
        QVERIFY(t.tab);
        QCOMPARE(t.column("TAKSİTSIRANO"), (QStringList{"1", "2", "3"}));
        QCOMPARE(t.column("TAKSİTÖDENEN"), (QStringList{"4", "2", "1"}));
        QCOMPARE(t.column("TAKSİTKALAN"), (QStringList{"800", "100", "550"}));
        QCOMPARE(t.column("DEVAM"), (QStringList{"ALIVE", "ALIVE", "ALIVE"}));
        QCOMPARE(t.column("TAKSİTBİTİŞ"), (QStringList{"20.01.2009", "01.06.2008", "15.04.2009"}));
        QCOMPARE(t.tab->totalText(QStringLiteral("Text1")), QStringLiteral("2100"));
        QCOMPARE(t.tab->totalText(QStringLiteral("Text2")), QStringLiteral("1450"));
        QCOMPARE(t.tab->totalText(QStringLiteral("Text3")), QStringLiteral("250"));
        QCOMPARE(t.tab->totalText(QStringLiteral("Text4")), QStringLiteral("650"));
        saveScreenshot(&t.h.window, QStringLiteral("installment-tab"));
    }

    // Amounts typed with either separator are stored with a comma, and a fractional amount gets
    // two decimals (1500.5 becomes 1500,50). In these cases a dot before three digits is read as
    // grouping, so 1.234 becomes 1234.
    void addingAPurchase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("1500.5") << "1500.5" << QByteArray("1500,50");
        QTest::newRow("1,5") << "1,5" << QByteArray("1,50");
        QTest::newRow("300") << "300" << QByteArray("300");
        QTest::newRow("grouped 1.500,5") << "1.500,5" << QByteArray("1500,50");
        QTest::newRow("grouped 1.234") << "1.234" << QByteArray("1234");
    }
    void addingAPurchase()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        Installments t(kThree);
        t.add({QStringLiteral("fridge"), typed, QStringLiteral("6"), QDate(2007, 11, 3)});
        // No message was shown, so the typed amount was accepted.
        QVERIFY(t.h.prompter.shown.isEmpty());
        // mid(13) skips the "kuzgun" line and kThree's 3 × 4 lines, leaving only the new purchase.
        QCOMPARE(t.file().mid(13), (Lines{"fridge", "03.11.2007 ", stored, "6"}));
        // The purchase dated 3 November 2007 in 6 installments becomes row 4, and its number is
        // shown with the " xxx" suffix.
        QCOMPARE(t.column("TAKSİTSIRANO").last(), QStringLiteral("4 xxx"));
    }

    // Enter in any of the three line edits confirms the window, just as "O K" does.
    void enterInAnyBoxAdds_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("description") << "Text1";
        QTest::newRow("amount") << "Text2";
        QTest::newRow("count") << "Text3";
    }
    void enterInAnyBoxAdds()
    {
        QFETCH(QString, box);
        Installments t;
        // No date is given, so the stored date is the window's default of 10 May 2008, and the
        // monthly column shows 250 / 5 = 50.
        t.add({QStringLiteral("bike"), QStringLiteral("250"), QStringLiteral("5"), {}}, box.toLatin1().constData());
        QCOMPARE(t.file(), (Lines{"kuzgun", "bike", "10.05.2008 ", "250", "5"}));
        QCOMPARE(t.column("TAKSİTAYLIK"), QStringList{"50"});
    }

    // Each refused entry shows exactly one message and leaves the file as it was. "12,345" is
    // refused rather than cut to two decimals.
    void refusalsOfTheAddWindow_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty box") << "x"
                                   << ""
                                   << "3"
                                   << "Fill all boxes...";
        QTest::newRow("count with a comma") << "x"
                                            << "10"
                                            << "2,5"
                                            << "Installment number must be a whole number...";
        // "tv" is already the first purchase's description.
        QTest::newRow("duplicate description") << "tv"
                                               << "10"
                                               << "3"
                                               << "There's a record like this. Please type another description...";
        QTest::newRow("letters in the amount") << "x"
                                               << "12a"
                                               << "3"
                                               << "Please use only numbers....";
        QTest::newRow("three decimals are not cut") << "x"
                                                    << "12,345"
                                                    << "3"
                                                    << "Please use only numbers....";
        QTest::newRow("two separators") << "x"
                                        << "1,2,3"
                                        << "3"
                                        << "Please use only numbers....";
    }
    void refusalsOfTheAddWindow()
    {
        QFETCH(QString, description);
        QFETCH(QString, amount);
        QFETCH(QString, count);
        QFETCH(QString, message);
        Installments t(kThree);
        // Read before the attempt, so the comparison afterwards proves that nothing was written.
        const Lines before = t.file();
        t.add({description, amount, count, {}});
        QCOMPARE(t.h.prompter.texts(), QStringList{message});
        QCOMPARE(t.file(), before);
    }

    void acceptedOddities()
    {
        Installments t(kThree);
        // A description equal to another purchase's number of installments is no duplicate; letters in
        // the count are stored as typed.
        t.add({QStringLiteral("12"), QStringLiteral("10"), QStringLiteral("x"), {}});
        // The first try, "12", matches the second purchase's description and is therefore refused
        // as a duplicate.
        QCOMPARE(t.h.prompter.texts(), QStringList{"There's a record like this. Please type another description..."});
        // Cleared so that the next check sees only what the second add shows.
        t.h.prompter.clear();
        t.add({QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("x"), {}});
        QVERIFY(t.h.prompter.shown.isEmpty());
        // After the refused "12", the file holds only the "3" purchase past kThree's 13 lines.
        QCOMPARE(t.file().mid(13), (Lines{"3", "10.05.2008 ", "10", "x"}));
        QCOMPARE(t.column("TAKSİTSAYISI").last(), QStringLiteral("x"));
    }

    void refusedAmountCanBeCorrected()
    {
        // confirm is called straight on the window, so the refusal and the correction both happen
        // within one modal session.
        Installments t;
        QString boxAfterRefusal;
        onNextModal([&](QWidget* w) {
            auto* window = static_cast<InstallmentEntry*>(w);
            saveScreenshot(window, QStringLiteral("add-shopping-window"));
            window->descriptionBox()->setText(QStringLiteral("desk"));
            window->amountBox()->setText(QStringLiteral("12a"));
            window->countBox()->setText(QStringLiteral("2"));
            window->confirm();
            // Read before the correction: a refused amount is left in the box for editing rather
            // than cleared.
            boxAfterRefusal = window->amountBox()->text();
            QVERIFY(window->isVisible());
            window->amountBox()->setText(QStringLiteral("12"));
            window->confirm();
        });
        QTest::mouseClick(t.tab->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(boxAfterRefusal, QStringLiteral("12a"));
        QCOMPARE(t.file(), (Lines{"kuzgun", "desk", "10.05.2008 ", "12", "2"}));
    }

    void cancelWritesNothing()
    {
        Installments t(kThree);
        const Lines before = t.file();
        onNextModal([](QWidget* w) {
            static_cast<InstallmentEntry*>(w)->descriptionBox()->setText(QStringLiteral("x"));
            // Command2 is the window's "C A N C E L" button, as futureDatesAreRefused checks.
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
        });
        QTest::mouseClick(t.tab->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(t.file(), before);
        // Still three rows, so nothing reached the table either.
        QCOMPARE(t.column("TAKSİTSIRANO").size(), 3);
    }

    // A long amount shows its first digits: 1018 in 3 is 339,3333333333 a month, wider than the box.
    void longTotalsShowTheirStart()
    {
        Installments t({"a", "10.05.2008 ", "1018", "3"});
        // Every total box has its cursor at 0, so each one shows the start of its text rather than
        // the end.
        for (const char* box : {"Text1", "Text2", "Text3", "Text4"}) {
            auto* edit = t.tab->findChild<QLineEdit*>(QString::fromLatin1(box));
            QCOMPARE(edit->cursorPosition(), 0);
        }
        QCOMPARE(t.tab->totalText(QStringLiteral("Text3")), QStringLiteral("339,3333333333"));
        auto* monthly = t.tab->findChild<QLineEdit*>(QStringLiteral("Text3"));
        // Proves that the monthly text is wider than its box, which is what gives the cursor check
        // above its point.
        QVERIFY(monthly->fontMetrics().horizontalAdvance(monthly->text()) > monthly->width() - 8);
        saveScreenshot(&t.h.window, QStringLiteral("installment-tab-long-total"));
    }

    // Sums carry no binary residue: 1006 - 1005,999999999999 is nothing paid, shown as 0 (not raised to 2).
    void sumsCarryNoResidue()
    {
        // 1000 in 3 gives a monthly amount of 333,33…. Both purchases start on 1 May, so none of
        // them is paid yet, and Text4 must be exactly 0.
        Installments t({"a", "01.05.2008 ", "1000", "3", "b", "01.05.2008 ", "6", "1"});
        QCOMPARE(t.column("TAKSİTÖDENEN"), (QStringList{"0", "0"}));
        QCOMPARE(t.tab->totalText(QStringLiteral("Text4")), QStringLiteral("0"));
        QCOMPARE(t.tab->totalText(QStringLiteral("Text1")), QStringLiteral("1006"));
        QCOMPARE(t.tab->totalText(QStringLiteral("Text2")), QStringLiteral("1006"));
    }

    // The window opens on today, 10 May 2008. 11 May is a day ahead and is put back to today with
    // one message, while a past date such as 28 February 2005 is kept.
    void futureDatesAreRefused()
    {
        Installments t;
        QDate afterTomorrow, afterPastYear;
        onNextModal([&](QWidget* w) {
            auto* window = static_cast<InstallmentEntry*>(w);
            QCOMPARE(window->windowTitle(), QStringLiteral("ADD NEW SHOPPING"));
            QCOMPARE(window->findChild<QPushButton*>(QStringLiteral("Command1"))->text(), QStringLiteral("O K"));
            QCOMPARE(window->findChild<QPushButton*>(QStringLiteral("Command2"))->text(),
                     QStringLiteral("C A N C E L"));
            QCOMPARE(window->dateBox()->date(), QDate(2008, 5, 10));
            window->dateBox()->setDate(QDate(2008, 5, 11));
            afterTomorrow = window->dateBox()->date();
            window->dateBox()->setDate(QDate(2005, 2, 28));
            afterPastYear = window->dateBox()->date();
            window->reject();
        });
        QTest::mouseClick(t.tab->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(afterTomorrow, QDate(2008, 5, 10));
        QCOMPARE(afterPastYear, QDate(2005, 2, 28));
        // Only one message, since the past date raises none.
        QCOMPARE(t.h.prompter.texts(), QStringList{"İleri bir tarih girmeyiniz"});
    }

    // A future day picked in the drop-down calendar (the selection moves, then the click lands) is refused once.
    void futureDayFromTheCalendarIsRefusedOnce()
    {
        Installments t;
        QDate after;
        onNextModal([&](QWidget* w) {
            auto* window = static_cast<InstallmentEntry*>(w);
            QCalendarWidget* calendar = window->dateBox()->calendarWidget();
            const QDate future(2008, 5, 20);
            calendar->setSelectedDate(future);
            Q_EMIT calendar->clicked(future);
            after = window->dateBox()->date();
            // The same day picked again later is refused again.
            calendar->setSelectedDate(QDate(2008, 5, 3));
            Q_EMIT calendar->clicked(QDate(2008, 5, 3));
            calendar->setSelectedDate(future);
            Q_EMIT calendar->clicked(future);
            window->reject();
        });
        QTest::mouseClick(t.tab->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(after, QDate(2008, 5, 10));
        // One message for each future pick, even though each pick both moves the selection and
        // lands a click.
        QCOMPARE(t.h.prompter.texts(), (QStringList{"İleri bir tarih girmeyiniz", "İleri bir tarih girmeyiniz"}));
    }

    void clickingSelectsTheRowEverywhere()
    {
        // Sixty purchases make the lists long enough to scroll.
        Lines many;
        for (int i = 1; i <= 60; ++i)
            many += Lines{"item " + QByteArray::number(i), "01.04.2008 ", "100", "10"};
        Installments t(many);
        // Scrolled first so that row 45 is on screen for clickRow.
        t.list("TAKSİTKALAN")->scrollToItem(t.list("TAKSİTKALAN")->item(45));
        t.clickRow("TAKSİTKALAN", 45);
        for (ColumnList* l : t.tab->findChildren<ColumnList*>())
            QCOMPARE(l->selectedRow(), 45);
        // Every column list must share the description list's scroll position, which is past the
        // top.
        const int top = t.list("TAKSİTAÇIKLAMA")->verticalScrollBar()->value();
        QVERIFY(top > 0);
        for (ColumnList* l : t.tab->findChildren<ColumnList*>())
            QVERIFY2(l->verticalScrollBar()->value() == top, qPrintable(l->objectName()));

        // A click in the TAKSİTBİTİŞ list moves only that list's selection, and the other lists
        // keep row 45.
        t.clickRow("TAKSİTBİTİŞ", 46);
        QCOMPARE(t.list("TAKSİTBİTİŞ")->selectedRow(), 46);
        QCOMPARE(t.list("TAKSİTAÇIKLAMA")->selectedRow(), 45);
        QCOMPARE(t.list("DEVAM")->selectedRow(), 45);
    }

    void removingAPurchase_data()
    {
        // With no row selected, Yes removes the first purchase (tv), and No leaves "kuzgun" plus
        // kThree.
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<bool>("answer");
        QTest::addColumn<Lines>("left");
        QTest::newRow("second, Yes") << 1 << true << Lines{"kuzgun", "tv",          "20.01.2008 ", "1200", "12",
                                                           "phone",  "15.04.2008 ", "600",         "12"};
        QTest::newRow("none selected, Yes")
            << -1 << true << Lines{"kuzgun", "12", "01.03.2008 ", "300", "3", "phone", "15.04.2008 ", "600", "12"};
        QTest::newRow("No") << 1 << false << Lines{"kuzgun"} + kThree;
    }
    void removingAPurchase()
    {
        QFETCH(int, selected);
        QFETCH(bool, answer);
        QFETCH(Lines, left);
        Installments t(kThree);
        if (selected >= 0)
            t.clickRow("TAKSİTTOPLAM", selected);
        // The preset answer the prompter gives to the confirmation question.
        t.h.prompter.answers = {answer};
        // Delete on the description list first asks with this text and title, and removes only on
        // Yes.
        QTest::keyClick(t.list("TAKSİTAÇIKLAMA"), Qt::Key_Delete);
        QCOMPARE(t.h.prompter.shown.size(), 1);
        QCOMPARE(t.h.prompter.shown[0].text, QStringLiteral("This record will be deleted. Are you sure ?"));
        QCOMPARE(t.h.prompter.shown[0].title, QStringLiteral("Important !!!"));
        QCOMPARE(t.file(), left);
        if (answer) {
            QCOMPARE(t.column("TAKSİTSIRANO"), (QStringList{"1", "2"}));
            // After a removal, no row stays selected.
            QCOMPARE(t.list("TAKSİTAÇIKLAMA")->selectedRow(), -1);
        }
    }

    void removalActsOnTheSelectedRowsOwnRecord()
    {
        // Two purchases share a description; the second one goes, the first stays.
        Installments t({"same", "01.04.2008 ", "100", "10", "same", "01.05.2008 ", "200", "4"});
        t.clickRow("TAKSİTAÇIKLAMA", 1);
        QTest::keyClick(t.list("TAKSİTAÇIKLAMA"), Qt::Key_Delete);
        // Removal follows the row rather than a match on description, so the first "same" record
        // stays.
        QCOMPARE(t.file(), (Lines{"kuzgun", "same", "01.04.2008 ", "100", "10"}));
    }

    void editingAPurchase()
    {
        Installments t(kThree);
        t.clickRow("TAKSİTAÇIKLAMA", 1); // the purchase described "12", beside counts of 12
        QString shown[4];
        onNextModal([&](QWidget* w) {
            auto* window = static_cast<InstallmentEntry*>(w);
            QCOMPARE(window->windowTitle(), QStringLiteral("DATA ENTRY"));
            shown[0] = window->descriptionBox()->text();
            shown[1] = window->dateBox()->date().toString(Qt::ISODate);
            shown[2] = window->amountBox()->text();
            shown[3] = window->countBox()->text();
            window->amountBox()->setText(QStringLiteral("1.5"));
            QTest::keyClick(window->amountBox(), Qt::Key_Return);
        });
        // Return on the description list opens the edit window, titled DATA ENTRY, filled from the
        // selected row's record.
        QTest::keyClick(t.list("TAKSİTAÇIKLAMA"), Qt::Key_Return);
        QCOMPARE(shown[0], QStringLiteral("12"));
        QCOMPARE(shown[1], QStringLiteral("2008-03-01"));
        QCOMPARE(shown[2], QStringLiteral("300"));
        QCOMPARE(shown[3], QStringLiteral("3"));
        Lines expected = Lines{"kuzgun"} + kThree;
        // Index 7 is the second purchase's amount ("kuzgun", tv's four lines, then "12" and its
        // date), and "1.5" is stored as "1,50".
        expected[7] = "1,50";
        QCOMPARE(t.file(), expected);
        // The edited purchase keeps its row number and stays selected.
        QCOMPARE(t.column("TAKSİTSIRANO")[1], QStringLiteral("2"));
        QCOMPARE(t.list("TAKSİTAÇIKLAMA")->selectedRow(), 1);
    }

    void editActsOnTheSelectedRowsOwnRecord()
    {
        Installments t({"same", "01.04.2008 ", "100", "10", "same", "01.05.2008 ", "200", "4"});
        // The click in DEVAM selects row 1. The double-click on the description list then edits
        // that row's own record, not the first record with the same description.
        t.clickRow("DEVAM", 1);
        onNextModal([](QWidget* w) {
            auto* window = static_cast<InstallmentEntry*>(w);
            window->descriptionBox()->setText(QStringLiteral("other"));
            window->confirm();
        });
        QTest::mouseDClick(t.list("TAKSİTAÇIKLAMA")->viewport(), Qt::LeftButton, {},
                           t.list("TAKSİTAÇIKLAMA")->visualItemRect(t.list("TAKSİTAÇIKLAMA")->item(1)).center());
        QCOMPARE(t.file(), (Lines{"kuzgun", "same", "01.04.2008 ", "100", "10", "other", "01.05.2008 ", "200", "4"}));
    }

    // An empty box or a fractional count shows its message and closes the window, while letters in
    // the amount keep it open. The edit window's message has three dots where the add window's has
    // four.
    void editRefusals_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closes");
        QTest::newRow("empty") << ""
                               << "3"
                               << "Fill all boxes..." << true;
        QTest::newRow("count 2.5") << "5"
                                   << "2.5"
                                   << "Installment number must be a whole number..." << true;
        QTest::newRow("letters, three points") << "12a"
                                               << "3"
                                               << "Please use only numbers..." << false;
    }
    void editRefusals()
    {
        QFETCH(QString, amount);
        QFETCH(QString, count);
        QFETCH(QString, message);
        QFETCH(bool, closes);
        Installments t(kThree);
        const Lines before = t.file();
        t.clickRow("TAKSİTAÇIKLAMA", 2);
        bool open = false;
        onNextModal([&](QWidget* w) {
            auto* window = static_cast<InstallmentEntry*>(w);
            window->amountBox()->setText(amount);
            window->countBox()->setText(count);
            window->confirm();
            // Read right after confirm, so false means the refusal itself closed the window.
            open = window->isVisible();
            // Closes the window if the refusal left it open, so the key press below returns.
            window->reject();
        });
        QTest::keyClick(t.list("TAKSİTAÇIKLAMA"), Qt::Key_Return);
        QCOMPARE(t.h.prompter.texts(), QStringList{message});
        QCOMPARE(open, !closes);
        QCOMPARE(t.file(), before);
        // When the refusal closes the window, the row selection is kept.
        if (closes)
            QCOMPARE(t.list("TAKSİTAÇIKLAMA")->selectedRow(), 2);
    }

    // With no rows, Return still opens the edit window, on today's date and with an empty
    // description. Confirming is refused with "Fill all boxes..." and writes nothing.
    void editOnAnEmptyTableWritesNothing()
    {
        Installments t;
        QDate shownDate;
        QString shownDescription = QStringLiteral("unset");
        onNextModal([&](QWidget* w) {
            auto* window = static_cast<InstallmentEntry*>(w);
            shownDate = window->dateBox()->date();
            shownDescription = window->descriptionBox()->text();
            window->confirm();
        });
        QTest::keyClick(t.list("TAKSİTAÇIKLAMA"), Qt::Key_Return);
        QCOMPARE(shownDate, QDate(2008, 5, 10));
        QCOMPARE(shownDescription, QString());
        QCOMPARE(t.h.prompter.texts(), QStringList{"Fill all boxes..."});
        QCOMPARE(t.file(), Lines{"kuzgun"});
    }

    // A change the working copy cannot take (its temporary file cannot be made) is told, nothing is written, and
    // the table shows the file as it is.
    void changeThatCannotBeWrittenIsTold_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("add") << "add";
        QTest::newRow("edit") << "edit";
        QTest::newRow("remove") << "remove";
    }
    void changeThatCannotBeWrittenIsTold()
    {
        QFETCH(QString, change);
        Installments t(kThree);
        const Lines before = t.file();
        // The working copy is read as well, so both files can be shown to be unchanged afterwards.
        const QByteArray working = TempFolders::readAll(t.h.set().workingPath(DataFile::TAKSIT));
        // Putting a directory at the transfer path is how this test makes every save fail.
        QVERIFY(QDir().mkdir(t.h.set().transferPath()));
        if (change == QLatin1String("add")) {
            t.add({QStringLiteral("fridge"), QStringLiteral("100"), QStringLiteral("2"), {}});
        } else if (change == QLatin1String("edit")) {
            t.clickRow("TAKSİTAÇIKLAMA", 1);
            onNextModal([](QWidget* w) {
                auto* window = static_cast<InstallmentEntry*>(w);
                window->amountBox()->setText(QStringLiteral("5"));
                window->confirm();
            });
            QTest::keyClick(t.list("TAKSİTAÇIKLAMA"), Qt::Key_Return);
        } else {
            t.clickRow("TAKSİTAÇIKLAMA", 1);
            QTest::keyClick(t.list("TAKSİTAÇIKLAMA"), Qt::Key_Delete);
        }
        const QStringList told = t.h.prompter.texts();
        // Remove shows its confirmation question first and so has two messages, while add and edit
        // show only the failure.
        QVERIFY2(told.size() == (change == QLatin1String("remove") ? 2 : 1), qPrintable(told.join(QLatin1Char('|'))));
        QVERIFY2(told.last().startsWith(QLatin1String("This change could not be saved")), qPrintable(told.last()));
        // No window is left open after the failure has been told.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(t.file(), before);
        QCOMPARE(TempFolders::readAll(t.h.set().workingPath(DataFile::TAKSIT)), working);
        // The table, reloaded from the unchanged file, still shows the three purchases with their
        // totals.
        QCOMPARE(t.column("TAKSİTSIRANO"), (QStringList{"1", "2", "3"}));
        QCOMPARE(t.column("TAKSİTTOPLAM"), (QStringList{"1200", "300", "600"}));
    }

    void missingWorkingCopyIsWrittenAgainFromThePasswordLine()
    {
        Installments t;
        QFile::remove(t.h.set().workingPath(DataFile::TAKSIT));
        // Even with the working copy deleted, the add succeeds and the at-rest file again starts
        // with the "kuzgun" line.
        t.add({QStringLiteral("bike"), QStringLiteral("250"), QStringLiteral("5"), {}});
        QCOMPARE(t.file(), (Lines{"kuzgun", "bike", "10.05.2008 ", "250", "5"}));
    }
};

QTEST_MAIN(TestInstallmentTab)
#include "TestInstallmentTab.moc"
