/*
 * Tests StatementTab, the two-sided statement page: its number, description and amount column
 * lists found by object name, totals, click selection across a side's columns, the move buttons,
 * removal through the Delete key and a confirmation, the add window and the edit window.
 * StatementTabRun builds the tab either alone over its own StatementModel or inside a full
 * logged-in main window, which the test that ends the program needs. Modal windows are driven by
 * callbacks registered with onNextModal before the action that opens them. The prompter records
 * every message shown and supplies queued answers to questions.
 */
#include "app/AppStyle.h"
#include "common/ColumnList.h"
#include "statements/StatementAddDialog.h"
#include "statements/StatementEditDialog.h"
#include "statements/StatementTab.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"
#include "support/StartupHarness.h"
#include "support/TabHarness.h"

#include <QComboBox>
#include <QTabWidget>

using Lines = QList<QByteArray>;
using Side = StatementTab::Side;

namespace {

// The statement tab on its own, or (for what ends the program) inside a whole logged-in run.
struct StatementTabRun
{
    TabHarness alone;
    StartupHarness whole;
    // Bound to whichever harness the run uses. Both harnesses are declared before it, so both
    // exist when it is bound, but only one gets used.
    TestRun& h;
    StatementTab* tab = nullptr;
    // Set only for the tab built alone; in a whole run the main window's tab is used and this
    // stays null.
    std::unique_ptr<StatementModel> model;

    explicit StatementTabRun(const Lines& toPay = {}, const Lines& paid = {}, bool withMainWindow = false)
        : h(withMainWindow ? static_cast<TestRun&>(whole) : alone)
    {
        h.writeSet("kuzgun", {{}, {}, toPay, paid});
        h.writeSettings(",", "gg/aa/yyyy");
        if (withMainWindow) {
            if (whole.startToPasswordWindow() && whole.logIn(QStringLiteral("kuzgun")))
                tab = whole.mainWindow()->statements();
        } else if (alone.open()) {
            model = std::make_unique<StatementModel>(*alone.workingSet, alone.session->rules());
            model->reload();
            tab = alone.buildShowing<StatementTab>(*model, alone.state);
        }
    }

    QStringList column(const char* name) const
    {
        // Finds the column list by object name, with no null check, so a wrong name crashes the
        // test.
        ColumnList* l = tab->findChild<ColumnList*>(QString::fromUtf8(name));
        QStringList rows;
        for (int i = 0; i < l->count(); ++i)
            rows.append(l->item(i)->text());
        return rows;
    }
    Lines file(Side side) const { return TempFolders::unscrambledLines(h.set().atRestPath(Statements::file(side))); }
    void clickRow(const char* name, int row) const
    {
        ColumnList* l = tab->findChild<ColumnList*>(QString::fromUtf8(name));
        // Clicks the centre of the row on the viewport, going through the list's real mouse
        // handling rather than setting the selection directly.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    void press(const char* button) const
    {
        QTest::mouseClick(tab->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }

    // Opens the add window, fills it and presses OK; reports whether the window was still open after.
    bool add(const QString& description, const QString& amount, int side = 0)
    {
        bool open = false;
        // Registered before the press, because the add window is modal and must be filled from
        // inside this callback.
        onNextModal([&](QWidget* w) {
            auto* window = static_cast<StatementAddDialog*>(w);
            // Index 0 is "NEED TO BE PAID" and 1 is "PAID!", as addWindowStartsOnTheToPaySide
            // shows.
            window->sideBox()->setCurrentIndex(side);
            window->descriptionBox()->setText(description);
            window->amountBox()->setText(amount);
            // Return in the amount box confirms the window.
            QTest::keyClick(window->amountBox(), Qt::Key_Return);
            open = window->isVisible();
            // A window still open after Return has refused the input; rejecting it lets the press
            // return.
            if (open)
                window->reject();
        });
        press("Command4");
        return open;
    }
};

// "100" is a description here. The to-pay total is 500 + 30,25 + 7,50 = 537,75.
const Lines kToPay = {"rent", "500", "phone", "30,25", "100", "7,50"};

} // namespace

class TestStatementTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Applied once before any tab is built, so every test and screenshot uses the program's style.
    void initTestCase() { AppStyle::apply(); }

    void listsAndTotals()
    {
        StatementTabRun s({"a", "10,50", "b", "4,50"}, {"c", "0,10", "d", "0,20"});
        QVERIFY(s.tab);
        // The number column counts rows from 1.
        QCOMPARE(s.column("KARTNO"), (QStringList{"1", "2"}));
        QCOMPARE(s.column("KARTAÇIKLAMA2"), (QStringList{"c", "d"}));
        QCOMPARE(s.tab->total(Side::ToPay), QStringLiteral("15"));
        QCOMPARE(s.tab->total(Side::Paid), QStringLiteral("0,3"));

        // Selects a row so the screenshot shows one.
        s.clickRow("KARTTUTAR", 1);
        saveScreenshot(&s.alone.window, QStringLiteral("statements-tab"));

        StatementTabRun empty;
        QCOMPARE(empty.column("KARTNO"), QStringList());
        QCOMPARE(empty.tab->total(Side::ToPay), QStringLiteral("0"));
    }

    // A change of the model from anywhere shows on the tab, with no row selected.
    void showsWhatItsModelHolds()
    {
        StatementTabRun s(kToPay, {"fuel", "45"});
        s.clickRow("KARTNO2", 0);
        // A change made through the model, not the tab, must still reach the tab's columns and
        // total (45 + 5,50 = 50,5).
        QVERIFY(s.model->add(Side::Paid, {QStringLiteral("tax"), QStringLiteral("5,50")}));
        QCOMPARE(s.column("KARTNO2"), (QStringList{"1", "2"}));
        QCOMPARE(s.column("KARTAÇIKLAMA2"), (QStringList{"fuel", "tax"}));
        QCOMPARE(s.column("KARTTUTAR2"), (QStringList{"45", "5,50"}));
        QCOMPARE(s.tab->total(Side::Paid), QStringLiteral("50,5"));
        // The earlier click on row 0 is cleared by the refresh.
        QCOMPARE(s.tab->descriptionList(Side::Paid)->selectedRow(), -1);
    }

    void clickingSelectsTheSideRow()
    {
        StatementTabRun s(kToPay, {"x", "1"});
        s.clickRow("KARTNO2", 0);
        // Clicking the amount column selects the same row in that side's description and number
        // columns, and leaves the paid side's selection alone.
        s.clickRow("KARTTUTAR", 2);
        QCOMPARE(s.tab->descriptionList(Side::ToPay)->selectedRow(), 2);
        QCOMPARE(s.tab->findChild<ColumnList*>(QStringLiteral("KARTNO"))->selectedRow(), 2);
        QCOMPARE(s.tab->descriptionList(Side::Paid)->selectedRow(), 0);
    }

    void moveWithoutSelectionDoesNothing()
    {
        StatementTabRun s(kToPay, {"x", "1"});
        const Lines toPay = s.file(Side::ToPay);
        // Command2 moves to the paid side and Command3 back. With nothing selected, neither writes
        // or prompts.
        s.press("Command2");
        s.press("Command3");
        QCOMPARE(s.file(Side::ToPay), toPay);
        QCOMPARE(s.file(Side::Paid), (Lines{"kuzgun", "x", "1"}));
        QVERIFY(s.h.prompter.shown.isEmpty());
    }

    void moveRightThenLeft()
    {
        StatementTabRun s(kToPay, {"x", "1"});
        s.clickRow("KARTAÇIKLAMA", 0);
        s.press("Command2");
        QCOMPARE(s.column("KARTNO"), (QStringList{"1", "2"}));
        QCOMPARE(s.column("KARTAÇIKLAMA"), (QStringList{"phone", "100"}));
        QCOMPARE(s.column("KARTNO2"), (QStringList{"1", "2"}));
        QCOMPARE(s.column("KARTAÇIKLAMA2"), (QStringList{"x", "rent"}));
        // After rent leaves: 30,25 + 7,50 = 37,75 to pay and 1 + 500 = 501 paid.
        QCOMPARE(s.tab->total(Side::ToPay), QStringLiteral("37,75"));
        QCOMPARE(s.tab->total(Side::Paid), QStringLiteral("501"));
        QCOMPARE(s.file(Side::Paid), (Lines{"kuzgun", "x", "1", "rent", "500"}));

        s.clickRow("KARTAÇIKLAMA2", 1);
        s.press("Command3");
        // Moved back, rent is appended at the end of to pay rather than returned to its old place.
        QCOMPARE(s.file(Side::ToPay), (Lines{"kuzgun", "phone", "30,25", "100", "7,50", "rent", "500"}));
        QCOMPARE(s.file(Side::Paid), (Lines{"kuzgun", "x", "1"}));
    }

    void descriptionLikeAnAmountAndDuplicates()
    {
        // "100" is a description here and an amount there; two lines share "dup".
        StatementTabRun s({"500", "100", "100", "500", "dup", "1", "dup", "2"});
        s.clickRow("KARTAÇIKLAMA", 1);
        // Row 1 is the line described "100" with amount 500. It is moved even though "100" is also
        // an amount in row 0.
        s.press("Command2");
        QCOMPARE(s.file(Side::Paid), (Lines{"kuzgun", "100", "500"}));
        s.clickRow("KARTAÇIKLAMA", 2);
        // After the first move, row 2 is the second "dup" (amount 2). It goes, and the first "dup"
        // stays.
        s.press("Command2");
        QCOMPARE(s.file(Side::ToPay), (Lines{"kuzgun", "500", "100", "dup", "1"}));
        QCOMPARE(s.file(Side::Paid), (Lines{"kuzgun", "100", "500", "dup", "2"}));
    }

    void removingALine_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<Lines>("left");
        QTest::newRow("No") << 1 << false << Lines{"kuzgun"} + kToPay;
        // With no selection and Yes, the first line, rent 500, is removed.
        QTest::newRow("Yes, no selection: the first") << -1 << true << Lines{"kuzgun", "phone", "30,25", "100", "7,50"};
        QTest::newRow("Yes, the third") << 2 << true << Lines{"kuzgun", "rent", "500", "phone", "30,25"};
    }
    void removingALine()
    {
        QFETCH(int, selected);
        QFETCH(bool, answer);
        QFETCH(Lines, left);
        StatementTabRun s(kToPay);
        if (selected >= 0)
            s.clickRow("KARTTUTAR", selected);
        // One queued answer for the confirmation question.
        s.h.prompter.answers = {answer};
        QTest::keyClick(s.tab->descriptionList(Side::ToPay), Qt::Key_Delete);
        QCOMPARE(s.h.prompter.shown[0].text, QStringLiteral("This record will be deleted. Are you sure ?"));
        QCOMPARE(s.h.prompter.shown[0].title, QStringLiteral("Important !!!"));
        QCOMPARE(s.file(Side::ToPay), left);
    }

    void addingALine_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("side");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<Lines>("toPay");
        QTest::addColumn<Lines>("paid");
        const Lines toPay = Lines{"kuzgun"} + kToPay;
        const Lines paid = {"kuzgun", "fuel", "45"};
        QTest::newRow("1.234 is a thousand")
            << "tax"
            << "1.234" << 0 << QStringList{} << false << toPay + Lines{"tax", "1234"} << paid;
        QTest::newRow("grouped with decimals")
            << "tax"
            << "125.000,7" << 0 << QStringList{} << false << toPay + Lines{"tax", "125000,70"} << paid;
        // Three decimals are refused rather than rounded, and the window stays open.
        QTest::newRow("never cut") << "tax"
                                   << "12,345" << 0 << QStringList{"Please use only numbers..."} << true << toPay
                                   << paid;
        QTest::newRow("PAID! adds to the paid side")
            << "tax"
            << "5" << 1 << QStringList{} << false << toPay << paid + Lines{"tax", "5"};
        // The duplicate check looks only at the chosen side, so "fuel" from the paid side is
        // accepted.
        QTest::newRow("description only on the other side")
            << "fuel"
            << "5" << 0 << QStringList{} << false << toPay + Lines{"fuel", "5"} << paid;
        // Only descriptions are compared for duplicates, so a description equal to an amount is
        // accepted.
        QTest::newRow("description equal to an amount")
            << "500"
            << "5" << 0 << QStringList{} << false << toPay + Lines{"500", "5"} << paid;
        // A duplicate description is refused with a message, and the window closes without
        // writing.
        QTest::newRow("duplicate") << "phone"
                                   << "5" << 0
                                   << QStringList{"There's a record like this. Please type another description..."}
                                   << false << toPay << paid;
        QTest::newRow("empty box") << "tax"
                                   << "" << 0 << QStringList{"Fill all boxes."} << false << toPay << paid;
        // A minus sign, a space inside the number and letters are refused, and the window stays
        // open for another try.
        QTest::newRow("minus") << "tax"
                               << "-5" << 0 << QStringList{"Please use only numbers..."} << true << toPay << paid;
        QTest::newRow("blank") << "tax"
                               << "5 00" << 0 << QStringList{"Please use only numbers..."} << true << toPay << paid;
        QTest::newRow("letters") << "tax"
                                 << "abc" << 0 << QStringList{"Please use only numbers..."} << true << toPay << paid;
    }
    void addingALine()
    {
        QFETCH(QString, description);
        QFETCH(QString, amount);
        QFETCH(int, side);
        QFETCH(QStringList, messages);
        QFETCH(bool, staysOpen);
        QFETCH(Lines, toPay);
        QFETCH(Lines, paid);
        StatementTabRun s(kToPay, {"fuel", "45"});
        QCOMPARE(s.add(description, amount, side), staysOpen);
        QCOMPARE(s.h.prompter.texts(), messages);
        for (const auto& shown : s.h.prompter.shown)
            QCOMPARE(shown.title, QStringLiteral("KESENOT"));
        QCOMPARE(s.file(Side::ToPay), toPay);
        QCOMPARE(s.file(Side::Paid), paid);
    }

    void addWindowStartsOnTheToPaySide()
    {
        StatementTabRun s;
        QString first;
        QStringList items;
        QStringList order;
        onNextModal([&](QWidget* w) {
            auto* window = static_cast<StatementAddDialog*>(w);
            saveScreenshot(window, QStringLiteral("add-extract-window"));
            first = window->sideBox()->currentText();
            for (int i = 0; i < window->sideBox()->count(); ++i)
                items.append(window->sideBox()->itemText(i));
            // Tab goes from the side to the boxes and the buttons, in the order they stand.
            QWidget* at = window;
            // Follows the focus chain from the window and keeps only direct children that take Tab
            // focus, so the five names give the Tab order.
            for (int i = 0; i < 5; ++i) {
                do
                    at = at->nextInFocusChain();
                while (!(at->focusPolicy() & Qt::TabFocus) || at->parentWidget() != window);
                order.append(at->objectName());
            }
            window->reject();
        });
        s.press("Command4");
        QCOMPARE(first, QStringLiteral("NEED TO BE PAID"));
        QCOMPARE(items, (QStringList{"NEED TO BE PAID", "PAID!"}));
        QCOMPARE(order, (QStringList{"Combo1", "Text1", "Text2", "Command1", "Command2"}));
    }

    void addingWithoutAWorkingCopyEndsTheProgram()
    {
        StatementTabRun s({}, {}, true);
        // Deletes the working copy the to-pay add writes to, out from under the running program.
        QFile::remove(s.h.set().workingPath(DataFile::EKSTREODENECEK));
        s.add(QStringLiteral("tax"), QStringLiteral("5"));
        QCOMPARE(s.h.prompter.texts(), QStringList{"Data file not found..."});
        // The program ends with code 0 after the message, and no working copy is left behind.
        QCOMPARE(s.h.endCodes, QList<int>{0});
        QVERIFY(!s.h.anyWorkingCopy());
    }

    void editingALine_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<Lines>("file");
        QTest::newRow("to-pay, no selection: the first")
            << 0 << -1 << "12.5" << QStringList{}
            << Lines{"kuzgun", "edited", "12,50", "phone", "30,25", "100", "7,50"};
        QTest::newRow("to-pay, third row")
            << 0 << 2 << "1" << QStringList{} << Lines{"kuzgun", "rent", "500", "phone", "30,25", "edited", "1"};
        QTest::newRow("paid side") << 1 << 0 << "2" << QStringList{} << Lines{"kuzgun", "edited", "2"};
        // The edit window's messages differ from the add window's: four points after numbers and
        // three after "Fill all boxes".
        QTest::newRow("letters, four points")
            << 0 << 0 << "12a" << QStringList{"Please use only numbers...."} << Lines{"kuzgun"} + kToPay;
        QTest::newRow("empty amount") << 0 << 0 << "" << QStringList{"Fill all boxes..."} << Lines{"kuzgun"} + kToPay;
    }
    void editingALine()
    {
        QFETCH(int, side);
        QFETCH(int, selected);
        QFETCH(QString, amount);
        QFETCH(QStringList, messages);
        QFETCH(Lines, file);
        StatementTabRun s(kToPay, {"fuel", "45"});
        const Side which = side == 0 ? Side::ToPay : Side::Paid;
        if (selected >= 0)
            s.clickRow(side == 0 ? "KARTNO" : "KARTNO2", selected);
        QString title, ok;
        onNextModal([&](QWidget* w) {
            auto* window = static_cast<StatementEntry*>(w);
            title = window->windowTitle();
            ok = window->findChild<QPushButton*>(QStringLiteral("Command1"))->text();
            window->descriptionBox()->setText(QStringLiteral("edited"));
            window->amountBox()->setText(amount);
            // Confirms directly; a window still visible afterwards has refused the input and is
            // rejected.
            window->confirm();
            if (window->isVisible())
                window->reject();
        });
        // Return on a side's description list opens the edit window for the selected row.
        QTest::keyClick(s.tab->descriptionList(which), Qt::Key_Return);
        // The exact title and OK button texts differ between the sides, and the test pins both.
        QCOMPARE(title, side == 0 ? QStringLiteral("DATE ENTRY") : QStringLiteral("DATA ENTRY"));
        QCOMPARE(ok, side == 0 ? QStringLiteral("O K") : QStringLiteral("O K "));
        QCOMPARE(s.h.prompter.texts(), messages);
        QCOMPARE(s.file(which), file);
        if (messages.isEmpty())
            QCOMPARE(s.tab->descriptionList(which)->selectedRow(), selected < 0 ? 0 : selected);
    }

    void editWindowShowsTheRowAndAnUnchangedEditKeepsTheFile()
    {
        StatementTabRun s(kToPay);
        s.clickRow("KARTAÇIKLAMA", 1);
        QString shown[2];
        onNextModal([&](QWidget* w) {
            auto* window = static_cast<StatementEntry*>(w);
            shown[0] = window->descriptionBox()->text();
            shown[1] = window->amountBox()->text();
            window->confirm();
        });
        // A double-click on the row also opens the edit window.
        QTest::mouseDClick(
            s.tab->descriptionList(Side::ToPay)->viewport(), Qt::LeftButton, {},
            s.tab->descriptionList(Side::ToPay)->visualItemRect(s.tab->descriptionList(Side::ToPay)->item(1)).center());
        QCOMPARE(shown[0], QStringLiteral("phone"));
        QCOMPARE(shown[1], QStringLiteral("30,25"));
        // Confirming without changing anything leaves the file exactly as it was.
        QCOMPARE(s.file(Side::ToPay), Lines{"kuzgun"} + kToPay);
        QCOMPARE(s.tab->descriptionList(Side::ToPay)->selectedRow(), 1);
        // The selection stays on row 1 in both the description and amount columns.
        QCOMPARE(s.tab->findChild<ColumnList*>(QStringLiteral("KARTTUTAR"))->selectedRow(), 1);
    }

    void editOnAnEmptyList()
    {
        StatementTabRun s;
        QString shown = QStringLiteral("unset");
        onNextModal([&](QWidget* w) {
            auto* window = static_cast<StatementEntry*>(w);
            shown = window->descriptionBox()->text() + window->amountBox()->text();
            window->confirm();
        });
        // On an empty list the edit window opens with empty boxes, and confirming them gives the
        // "Fill all boxes..." message.
        QTest::keyClick(s.tab->descriptionList(Side::Paid), Qt::Key_Return);
        QCOMPARE(shown, QString());
        QCOMPARE(s.h.prompter.texts(), QStringList{"Fill all boxes..."});
    }
};

QTEST_MAIN(TestStatementTab)
#include "TestStatementTab.moc"
