// The export window driven offscreen through its own handlers: from the File menu of the real main window, and on
// its own over a run's working copies. The place is answered through the window's chooser instead of a dialog.
#include "exchange/ExportWindow.h"
#include "support/ModalDriver.h"
#include "support/StartupHarness.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

namespace {

// Copies sample-set into the Places data folder, then sets every file there to owner read and
// write only.
void copySample(const Places& to)
{
    const QString from = qEnvironmentVariable("KESENOT_TEST_DATA") + QStringLiteral("/sample-set");
    for (const QString& file : QDir(from).entryList(QDir::Files))
        QFile::copy(from + QLatin1Char('/') + file, to.dataPath(file));
    for (const QString& file : QDir(to.dataFolder()).entryList(QDir::Files))
        QFile::setPermissions(to.dataPath(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Finds the combo box by object name and selects the first item whose text starts with text; a
// failed QVERIFY returns from here only and leaves the selection as it was.
void choose(QWidget* window, const char* box, const QString& text)
{
    auto* combo = window->findChild<QComboBox*>(QString::fromLatin1(box));
    QVERIFY(combo);
    const int index = combo->findText(text, Qt::MatchStartsWith);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

// Looked up by object name on each call, so the current button is found after any change to the
// window.
QPushButton* exportButton(QWidget* window)
{
    return window->findChild<QPushButton*>(QStringLiteral("exportButton"));
}

} // namespace

class TestExportWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // onNextModal registers a handler for the export window that the exportData action opens. The
    // handler records the years, picks the choices and clicks Export; its captures are read only
    // after trigger returns.
    void exportsTheLedgerFromTheFileMenu()
    {
        StartupHarness h;
        copySample(h.tmp.places());
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(h.logIn(QStringLiteral("defter")));
        const QString path = h.tmp.root() + QStringLiteral("/2008.csv");
        QStringList years;
        bool chosen = false;
        QString suggested;
        onNextModal([&](QWidget* modal) {
            auto* window = qobject_cast<ExportWindow*>(modal);
            QVERIFY(window);
            QCOMPARE(window->objectName(), QStringLiteral("exportWindow"));
            auto* year = window->findChild<QComboBox*>(QStringLiteral("exportYear"));
            for (int i = 0; i < year->count(); ++i)
                years.append(year->itemText(i));
            choose(window, "exportWhat", QStringLiteral("Money in & out"));
            choose(window, "exportYear", QStringLiteral("2008"));
            choose(window, "exportFormat", QStringLiteral("CSV"));
            // The chooser stands in for the file dialog: folder is false when one file is asked
            // for, and offered is the suggested path, which must end in /ledger.csv.
            window->setPlaceChooser([&](QWidget*, bool folder, const QString& offered) {
                chosen = !folder;
                suggested = offered;
                return path;
            });
            exportButton(window)->click();
        });
        h.mainWindow()->findChild<QAction*>(QStringLiteral("exportData"))->trigger();

        QVERIFY(chosen);
        QVERIFY2(suggested.endsWith(QStringLiteral("/ledger.csv")), qPrintable(suggested));
        // The year box lists "All months", then the years found in the sample, here 2008 alone.
        QCOMPARE(years, QStringList({"All months", "2008"}));
        // The prompter records every message; the last must be the success text followed by the
        // chosen path.
        QCOMPARE(h.prompter.texts().last(), QStringLiteral("The export was written:\n") + path);
        QCOMPARE(TempFolders::mode(path), 0600);
        QVERIFY(TempFolders::readAll(path).startsWith("Date;Description;Incoming;Outgoing\r\n2008-03-01;maa"));
        // No modal window remains, so the export window closed after writing.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Card data needs a warning question first: a No answer stops before any place is asked for,
    // and a Yes answer goes on to write.
    void cardsOnlyAfterTheWarning()
    {
        TestRun run;
        copySample(run.tmp.places());
        QVERIFY(run.openWorkingCopies("defter"));
        ExportWindow window(*run.session, *run.workingSet);
        const QString path = run.tmp.root() + QStringLiteral("/cards.csv");
        int asked = 0;
        window.setPlaceChooser([&](QWidget*, bool, const QString&) {
            ++asked;
            return path;
        });
        choose(&window, "exportWhat", QStringLiteral("Card information"));
        // A year cannot be chosen for card information.
        QVERIFY(!window.findChild<QComboBox*>(QStringLiteral("exportYear"))->isEnabled());

        // The prompter gives the queued answer to the next question.
        run.prompter.answers = {false};
        exportButton(&window)->click();
        QCOMPARE(run.prompter.shown.size(), 1);
        QVERIFY(run.prompter.shown[0].question);
        QVERIFY(
            run.prompter.shown[0].text.contains(QStringLiteral("card numbers, cvv2 numbers and banking passwords")));
        QCOMPARE(asked, 0);
        QVERIFY(!QFileInfo::exists(path));

        run.prompter.answers = {true};
        exportButton(&window)->click();
        QCOMPARE(asked, 1);
        QCOMPARE(TempFolders::mode(path), 0600);
        const QByteArray csv = TempFolders::readAll(path);
        QVERIFY(csv.startsWith("Card Name;Bank Name;Card No;"));
        QVERIFY(csv.contains(";4543 1234 5678 9012;"));
        QCOMPARE(run.prompter.texts().last(), QStringLiteral("The export was written:\n") + path);
    }

    void qifHoldsOnlyAccounts()
    {
        TestRun run;
        copySample(run.tmp.places());
        QVERIFY(run.openWorkingCopies("defter"));
        ExportWindow window(*run.session, *run.workingSet);
        choose(&window, "exportFormat", QStringLiteral("QIF"));
        choose(&window, "exportWhat", QStringLiteral("Installment shopping"));
        // Installments have no QIF form, so Export is disabled until a QIF-able choice is made.
        QVERIFY(!exportButton(&window)->isEnabled());
        choose(&window, "exportWhat", QStringLiteral("All three"));
        QVERIFY(exportButton(&window)->isEnabled());
        const QString folder = run.tmp.root() + QStringLiteral("/qif");
        // "All three" in QIF asks for a folder; answering an empty string to any file request
        // means only a folder answer can lead to writing. Only ledger.qif and statements.qif are
        // made.
        window.setPlaceChooser([&](QWidget*, bool isFolder, const QString&) { return isFolder ? folder : QString(); });
        exportButton(&window)->click();
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"ledger.qif", "statements.qif"}));
        QVERIFY(TempFolders::readAll(folder + QStringLiteral("/statements.qif")).startsWith("!Type:CCard\n"));
    }

    void tellsWhyNothingWasWritten()
    {
        TestRun run;
        copySample(run.tmp.places());
        QVERIFY(run.openWorkingCopies("defter"));
        ExportWindow window(*run.session, *run.workingSet);
        choose(&window, "exportWhat", QStringLiteral("Card statements"));
        window.setPlaceChooser([&](QWidget*, bool, const QString&) {
            return run.tmp.root() + QStringLiteral("/no-such-folder/statements.csv");
        });
        // The window is shown so that isVisible after the failure means it stayed open.
        window.show();
        exportButton(&window)->click();
        // The failure text begins with a fixed sentence and carries the system's reason.
        QVERIFY(run.prompter.texts().last().startsWith(QStringLiteral("The export could not be written.")));
        QVERIFY2(run.prompter.texts().last().contains(QStringLiteral("No such file or directory")),
                 qPrintable(run.prompter.texts().last()));
        // It stays open to choose another place.
        QVERIFY(window.isVisible());

        // A cancelled choice writes nothing and says nothing.
        run.prompter.clear();
        // An empty path counts as a cancelled choice.
        window.setPlaceChooser([](QWidget*, bool, const QString&) { return QString(); });
        exportButton(&window)->click();
        QVERIFY(run.prompter.shown.isEmpty());
    }
};

QTEST_MAIN(TestExportWindow)
#include "TestExportWindow.moc"
