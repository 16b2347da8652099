#include "app/AppStyle.h"
#include "cards/CardTab.h"
#include "common/ColumnList.h"
#include "platform/CodePage.h"
#include "store/AtRestWriter.h"
#include "support/Screenshots.h"
#include "support/TabHarness.h"

#include <QTabWidget>

#include <cerrno>

using Lines = QList<QByteArray>;

namespace {

// Builds one stored card as its 19 lines, in box order: twelve fixed values after name and bank,
// then the note, which is box 12, then six empty fields.
Lines card(const QByteArray& name, const QByteArray& bank = "Ziraat", const QByteArray& note = "")
{
    // The owner's name in the data files' code page, as the program writes it.
    Lines lines{name,
                bank,
                "4543 1234 5678 9012",
                CodePage::encode(QStringLiteral("Ayşe")),
                "",
                "12/27",
                "123",
                "visa",
                "998877",
                "4321",
                "ayse",
                "secret"};
    // Brings the record to 19 lines, the same count boxes() walks through CardFile::kFields.
    lines += Lines{note, "", "", "", "", "", ""};
    return lines;
}

// Fixture for one test: a set whose fifth data slot holds the given card records, a working set
// opened on it, a model loaded from that set and a shown tab.
struct Cards
{
    TabHarness h;
    CardTab* tab = nullptr;
    std::unique_ptr<CardModel> model;

    explicit Cards(const Lines& records = {})
    {
        // The tests expect the written card file to start with this set name, followed by the
        // records.
        h.writeSet("kuzgun", {{}, {}, {}, {}, records});
        h.writeSettings(",", "gg/aa/yyyy");
        // When opening fails, tab stays null; firstCardOnAnEmptyFile checks for that before
        // anything else touches it.
        if (h.open()) {
            model = std::make_unique<CardModel>(*h.workingSet);
            // The model is loaded before the tab is built on it, so the lists start with the
            // stored cards.
            model->reload();
            tab = h.buildShowing<CardTab>(*model);
        }
    }

    // Reads the card data file as it lies in the data folder and gives back its plain lines, so
    // tests see exactly what was written.
    Lines file() const { return TempFolders::unscrambledLines(h.set().atRestPath(DataFile::KART)); }
    QStringList column(ColumnList* l) const
    {
        QStringList rows;
        for (int i = 0; i < l->count(); ++i)
            rows.append(l->item(i)->text());
        return rows;
    }
    // Clicks the centre of the row in the viewport, so the selection goes through the list's own
    // mouse handling rather than being set directly.
    void clickRow(ColumnList* l, int row) const
    {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    QStringList boxes() const
    {
        QStringList texts;
        for (int f = 0; f < CardFile::kFields; ++f)
            texts.append(tab->box(f)->text());
        return texts;
    }
    // The editor's empty state: no save button, every box empty and no name row selected.
    bool blank() const
    {
        return !tab->saveButton()->isVisibleTo(tab) && boxes().join(QString()).isEmpty() &&
               tab->nameList()->selectedRow() < 0;
    }
    void press(const char* name) const
    {
        QTest::mouseClick(tab->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
};

// Decodes stored lines from the data files' code page, so they can be compared with the text the
// boxes show.
QStringList texts(const Lines& lines)
{
    QStringList out;
    for (const auto& l : lines)
        out.append(CodePage::decode(l));
    return out;
}

} // namespace

class TestCardTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Applied once before all tests, so the widgets and the saved screenshot use the application's
    // style.
    void initTestCase() { AppStyle::apply(); }

    void firstCardOnAnEmptyFile()
    {
        Cards c;
        QVERIFY(c.tab);
        QCOMPARE(c.column(c.tab->nameList()), QStringList());
        QVERIFY(c.blank());
        c.tab->box(0)->setText(QStringLiteral("Bonus"));
        c.tab->box(12)->setText(QStringLiteral("note one"));
        // Command5 is the add button here. No answers are set, and the save that follows shows the
        // confirmation was accepted.
        c.press("Command5");
        QCOMPARE(c.h.prompter.shown[0].text, QStringLiteral("Datas will be added as a new record ?"));
        QCOMPARE(c.h.prompter.shown[0].title, QStringLiteral("Approve !!!"));
        QCOMPARE(c.h.prompter.texts().last(), QStringLiteral("Save complete...."));
        const Lines file = c.file();
        // The set's name line plus the 19 lines of the one new card.
        QCOMPARE(file.size(), 20);
        QCOMPARE(file[1], QByteArray("Bonus"));
        QCOMPARE(file[13], QByteArray("note one"));
        // The number list counts cards from 1.
        QCOMPARE(c.column(c.tab->numberList()), QStringList{"1"});
        QVERIFY(c.blank());
    }

    void nameOnlyCard()
    {
        Cards c;
        c.tab->box(0)->setText(QStringLiteral("Only"));
        c.press("Command5");
        const Lines file = c.file();
        QCOMPARE(file.size(), 20);
        // Every line after the name, up to the last of the 19 fields, is written even when empty.
        for (int i = 2; i < 20; ++i)
            QVERIFY(file[i].isEmpty());
        c.clickRow(c.tab->nameList(), 0);
        // Showing the card again fills only the name box, and a non-empty name is enough to offer
        // the save button.
        QCOMPARE(c.boxes(), QStringList{"Only"} + QStringList(18, QString()));
        QVERIFY(c.tab->saveButton()->isVisibleTo(c.tab));
    }

    // A change of the model from anywhere shows on the tab, and the editor goes blank.
    void showsWhatItsModelHolds()
    {
        Cards c(card("Gold"));
        c.clickRow(c.tab->nameList(), 0);
        CardRecord added;
        added[0] = QStringLiteral("Bonus");
        // The card is added through the model, not the tab, yet both lists follow, and the row
        // selected above is dropped.
        QVERIFY(c.model->add(added));
        QCOMPARE(c.column(c.tab->numberList()), (QStringList{"1", "2"}));
        QCOMPARE(c.column(c.tab->nameList()), (QStringList{"Gold", "Bonus"}));
        QVERIFY(c.blank());
    }

    // "Save complete...." only once the card is in the data folder: a refusal there is told instead.
    void addRefusedByTheDataFolderIsNotCalledComplete()
    {
        Cards c(card("Gold"));
        c.tab->box(0)->setText(QStringLiteral("Bonus"));
        // Every write step fails with ENOSPC, so the card cannot reach the data folder.
        AtRestWriter::setFaultHook([](AtRestWriter::Step, const QString&) { return ENOSPC; });
        c.press("Command5");
        // The hook is cleared at once, so writes later in the test and in other tests are not
        // refused.
        AtRestWriter::setFaultHook({});
        // Two messages: the add confirmation and the notice that the change could not be saved,
        // with no "Save complete....".
        QCOMPARE(c.h.prompter.texts().size(), 2);
        QVERIFY(c.h.prompter.texts()[1].startsWith(QLatin1String("The last change could not be saved")));
        QCOMPARE(c.file(), Lines{"kuzgun"} + card("Gold"));
        // The working set still holds the card while the file does not, and the list below shows
        // it too.
        QVERIFY(c.h.workingSet->isBehind());
        QCOMPARE(c.column(c.tab->nameList()), (QStringList{"Gold", "Bonus"}));
        QVERIFY(c.blank());
    }

    void showingACardByNameOrNumber()
    {
        Cards c(card("Gold") + card("Bonus", "Garanti", "pin hint"));
        // Selecting row 1 in the number list also selects row 1 in the name list.
        c.clickRow(c.tab->numberList(), 1);
        const QStringList byNumber = c.boxes();
        // The boxes show each field decoded from the code page, including the encoded owner name.
        QCOMPARE(byNumber, texts(card("Bonus", "Garanti", "pin hint")));
        QCOMPARE(c.tab->nameList()->selectedRow(), 1);
        c.clickRow(c.tab->nameList(), 0);
        // Showing another card and coming back gives the same texts, so nothing from the other
        // card is left in the boxes.
        c.clickRow(c.tab->nameList(), 1);
        QCOMPARE(c.boxes(), byNumber);
        saveScreenshot(&c.h.window, QStringLiteral("card-tab"));
    }

    // Each row sets the typed name and the answer to the add question, and gives the messages
    // expected after that question and whether a card was stored. The question comes before any
    // name check: an empty name is refused only after a yes. Only names are compared for
    // duplicates, so a name equal to another card's bank or note is stored.
    void addRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("stored");
        QTest::newRow("No") << "New" << false << QStringList{} << false;
        QTest::newRow("empty name") << "" << true << QStringList{"Card name can not be empty...."} << false;
        QTest::newRow("name taken")
            << "Gold" << true << QStringList{"There is already a record like this. Please type another discription... "}
            << false;
        QTest::newRow("name equal to another card's bank")
            << "Ziraat" << true << QStringList{"Save complete...."} << true;
        QTest::newRow("name equal to a note") << "pin hint" << true << QStringList{"Save complete...."} << true;
    }
    void addRefusals()
    {
        QFETCH(QString, name);
        QFETCH(bool, answer);
        QFETCH(QStringList, messages);
        QFETCH(bool, stored);
        Cards c(card("Gold", "Ziraat", "pin hint"));
        const Lines before = c.file();
        c.tab->box(0)->setText(name);
        c.tab->box(1)->setText(QStringLiteral("typed"));
        // One answer is used by the add confirmation.
        c.h.prompter.answers = {answer};
        c.press("Command5");
        // The first message is the confirmation itself, so only what follows it is compared.
        QCOMPARE(c.h.prompter.texts().mid(1), messages);
        // A stored card adds its 19 lines; a refusal leaves the file as it was.
        QCOMPARE(c.file().size(), before.size() + (stored ? 19 : 0));
        QVERIFY(c.blank()); // typing is gone whatever the outcome
    }

    void savingAShownCard()
    {
        Cards c(card("Gold") + card("Bonus"));
        c.clickRow(c.tab->nameList(), 1);
        c.tab->box(2)->setText(QStringLiteral("0000"));
        // Command6 saves the shown card; its question and title differ from the add prompt's, and
        // both are checked exactly.
        c.press("Command6");
        QCOMPARE(c.h.prompter.shown[0].text, QStringLiteral("Do you want to save changes ?"));
        QCOMPARE(c.h.prompter.shown[0].title, QStringLiteral("Approval !!!"));
        Lines expected = Lines{"kuzgun"} + card("Gold") + card("Bonus");
        // 1 + 19 + 2 = 22: past the name line and the first card's 19 lines, to box 2 of the
        // second card.
        expected[1 + 19 + 2] = "0000";
        QCOMPARE(c.file(), expected);
        QVERIFY(c.blank());
    }

    void answeringNoToSaveDiscards()
    {
        Cards c(card("Gold"));
        const Lines before = c.file();
        c.clickRow(c.tab->nameList(), 0);
        c.tab->box(1)->setText(QStringLiteral("changed"));
        // A no to the save question writes nothing, yet the editor still goes blank.
        c.h.prompter.answers = {false};
        c.press("Command6");
        QCOMPARE(c.file(), before);
        QVERIFY(c.blank());
    }

    void saveButtonFollowsTheName()
    {
        Cards c(card("Gold"));
        // With no card shown, the save button is hidden.
        QVERIFY(!c.tab->saveButton()->isVisibleTo(c.tab));
        c.clickRow(c.tab->nameList(), 0);
        QVERIFY(c.tab->saveButton()->isVisibleTo(c.tab));
        c.tab->box(0)->setFocus();
        QTest::keyClick(c.tab->box(0), Qt::Key_Backspace);
        // The button tracks edits of the name box: hidden after the Backspace, shown again once a
        // letter is typed.
        QVERIFY(!c.tab->saveButton()->isVisibleTo(c.tab));
        QTest::keyClicks(c.tab->box(0), QStringLiteral("d"));
        QVERIFY(c.tab->saveButton()->isVisibleTo(c.tab));
        // Command8 clears the boxes and hides the save button but keeps the list selection.
        c.press("Command8");
        QCOMPARE(c.boxes().join(QString()), QString());
        QVERIFY(!c.tab->saveButton()->isVisibleTo(c.tab));
        QCOMPARE(c.tab->nameList()->selectedRow(), 0); // Reset Boxes leaves the list alone
    }

    // The same deletion is driven once by the Command7 button and once by the Delete key on the
    // name list.
    void deletingACard_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("DELETE button") << false;
        QTest::newRow("Delete key") << true;
    }
    void deletingACard()
    {
        QFETCH(bool, byKey);
        Cards c(card("A") + card("B") + card("C"));
        // Row 1 (card "B") is chosen through the number list; the deletion works on the name
        // list's matching selection.
        c.clickRow(c.tab->numberList(), 1);
        if (byKey)
            QTest::keyClick(c.tab->nameList(), Qt::Key_Delete);
        else
            c.press("Command7");
        QCOMPARE(c.h.prompter.shown[0].text, QStringLiteral("Do you want to delete this record ?"));
        QCOMPARE(c.h.prompter.shown[0].title, QStringLiteral("Approval !!!"));
        QCOMPARE(c.file(), Lines{"kuzgun"} + card("A") + card("C"));
        // The remaining cards are numbered again from 1.
        QCOMPARE(c.column(c.tab->numberList()), (QStringList{"1", "2"}));
        QCOMPARE(c.column(c.tab->nameList()), (QStringList{"A", "C"}));
        QVERIFY(c.blank());
    }

    void deletingWithoutSelection()
    {
        Cards c(card("A"));
        // With nothing selected, only the notice is shown, no confirmation is asked and the file
        // stays as it was.
        c.press("Command7");
        QCOMPARE(c.h.prompter.texts(), QStringList{"Please select a record."});
        QCOMPARE(c.file(), Lines{"kuzgun"} + card("A"));
    }

    void boxesKeepToOneLine()
    {
        Cards c;
        c.tab->box(0)->setFocus();
        // Typed text stays as typed in a one-line box.
        QTest::keyClicks(c.tab->box(0), QStringLiteral("ab"));
        QCOMPARE(c.tab->box(0)->text(), QStringLiteral("ab"));
        // The first and the last of the 19 boxes are checked by object name, which the tab's
        // findChild-based lookups rely on.
        QCOMPARE(c.tab->box(0)->objectName(), QStringLiteral("KİSMİ"));
        QCOMPARE(c.tab->box(18)->objectName(), QStringLiteral("KNOT7"));
    }
};

// Widgets are needed, so this uses the full application main.
QTEST_MAIN(TestCardTab)
#include "TestCardTab.moc"
