/*
 * Tests the report windows reached from the ledger, installment, statement and card tabs: print
 * previews, bar charts and what printing them leaves on disk. Each test builds a Reports fixture,
 * which writes a data set, fixes the clock at 10 March 2008 and logs in, then opens a window
 * through Reports::open. That helper arms onNextModal before clicking the tab's button, so the
 * check runs while the modal window is open. Printed pages are PDF files under the harness's
 * temporary root, since no printer is found. They are inspected with the pdfinfo, pdftoppm and
 * pdftotext tools through run, and compared with window grabs by renderPage and difference.
 */
#include "app/AppStyle.h"
#include "cards/CardTab.h"
#include "common/ColumnList.h"
#include "installments/InstallmentModel.h"
#include "installments/InstallmentTab.h"
#include "ledger/LedgerTab.h"
#include "reports/CardPrintPreview.h"
#include "reports/ChartWindow.h"
#include "reports/InstallmentChart.h"
#include "reports/InstallmentPrintPreview.h"
#include "reports/LedgerMonthChart.h"
#include "reports/LedgerPrintPreview.h"
#include "reports/LedgerYearChart.h"
#include "reports/ReportWindow.h"
#include "reports/StatementPrintPreview.h"
#include "statements/StatementTab.h"
#include "support/LedgerBlock.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"
#include "support/StartupHarness.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCalendarWidget>
#include <QChart>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>

using Lines = QList<QByteArray>;

namespace {

// A logged-in run on 10 March 2008 with something in every tab.
struct Reports
{
    // Owns the temporary folders, the settable clock and the prompter that record what the user is
    // told; each test reads them back through this member.
    StartupHarness h;
    // Stays null when startup or login fails; the tests use it without a check, so such a failure
    // ends the test at its first use.
    MainWindow* main = nullptr;

    // The files are written in the order ledger, installments, statements, second statement list,
    // cards, as the five-element lists passed by the tests show. An empty list means the default
    // set, not a set of empty files; pass five empty lists to get one.
    explicit Reports(const RegionalRules& rules = RegionalRules(',', true, QStringLiteral("dd.MM.yyyy")),
                     const QList<Lines>& files = {})
        : h(rules)
    {
        // Only the decimal separator and day-first order of the rules are carried into the written
        // settings, so they match what the harness was built with.
        const bool comma = rules.decimalSeparator() == QLatin1Char(',');
        QList<Lines> set = files;
        if (set.isEmpty()) {
            // Defaults traced by the tests: the March incoming rows are salary 1000 on row 1 and
            // gift 10,75 on row 3, for 1010,75. Outgoing are rent 400 and fuel 20,50, for 420,5,
            // leaving 590,25. The second ledger block holds only bonus 200. The card record has 19
            // fields, one per editor box, with "secret" in field 11.
            set = {
                ledgerBlock("TARIH20083", {{"salary", "1000", "rent", "400"}, {}, {"gift", "10,75", "fuel", "20,50"}}) +
                    ledgerBlock("TARIH20085", {{"bonus", "200", "", ""}}),
                {"tv", "20.01.2008 ", "1200", "12", "sofa", "15.02.2008 ", "1000", "3"},
                {"shoes", "45,10", "rent", "500"},
                {"phone", "30"},
                {"Gold", "Ziraat", "4543", "Ayse", "", "12/27", "123", "visa", "998877", "4321", "ayse", "secret",
                 "note", "", "", "", "", "", ""}};
        }
        // The set must be on disk before the clock is set and the program started, because login
        // reads it.
        h.writeSet("kuzgun", set);
        h.writeSettings(comma ? "," : ".", rules.dayFirst() ? "gg/aa/yyyy" : "aa/gg/yyyy");
        // Fixed before start, so every report month and every count of paid installments is taken
        // from this day.
        h.clock.set(QDateTime(QDate(2008, 3, 10), QTime(9, 0)));
        if (h.startToPasswordWindow() && h.logIn(QStringLiteral("kuzgun")))
            main = h.mainWindow();
    }

    // Presses a tab's button and hands the report window to 'check' while it is open.
    template <typename Window> void open(QWidget* tab, const char* button, const std::function<void(Window*)>& check)
    {
        // Set by the modal callback; if the button opened no modal window, the QVERIFY after the
        // click fails.
        bool seen = false;
        // Registered before the click, because the window runs modally and the click returns only
        // after it closes.
        onNextModal([&](QWidget* w) {
            auto* window = qobject_cast<Window*>(w);
            // On a wrong window type, QVERIFY returns from this lambda only, and the check is
            // never run.
            QVERIFY(window);
            seen = true;
            check(window);
            // A check that printed or closed the window leaves it hidden; rejecting only a visible
            // window ends its modal loop exactly once.
            if (window->isVisible())
                window->reject();
        });
        QTest::mouseClick(tab->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        QVERIFY(seen);
    }

    static QStringList rows(const QWidget* owner, const QString& name)
    {
        // A missing list gives an empty result instead of failing, so a test can compare a window
        // against a tab lacking the column.
        const auto* list = owner->findChild<const QListWidget*>(name);
        QStringList out;
        for (int i = 0; list && i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }
    static QString text(const QWidget* owner, const QString& name)
    {
        // A line edit of that name wins; otherwise the name must belong to a label.
        if (const auto* box = owner->findChild<const QLineEdit*>(name))
            return box->text();
        return owner->findChild<const QLabel*>(name)->text();
    }
    // Lists only files, so the folder's own entries are not counted.
    QStringList printed() const { return QDir(h.tmp.root() + QStringLiteral("/printed")).entryList(QDir::Files); }
    // Takes the first file by name; with no file, it yields the folder path with a trailing slash.
    QString printedPath() const { return h.tmp.root() + QStringLiteral("/printed/") + printed().value(0); }
};

QString run(const QString& program, const QStringList& arguments)
{
    // Waits up to 30 seconds and returns only standard output. A program that is missing or fails
    // gives empty or partial text, which the callers' pattern checks then reject.
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The printed page as the screen would show it: 96 dots an inch, so one pixel of the page is one of the window.
QImage renderPage(const QString& pdf)
{
    // pdftoppm with -singlefile writes exactly stem plus ".png". An A4 page at 96 dpi comes out
    // 794 by 1123 pixels (595 by 842 points times 96/72).
    const QString stem = pdf + QStringLiteral("-page");
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-singlefile"), pdf, stem});
    // Converted to RGB32 so that difference compares it pixel by pixel with window grabs in the
    // same format.
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The mean difference of two pictures over an area, per colour channel (0 to 255).
double difference(const QImage& a, const QImage& b, const QRect& area)
{
    // Both images must cover the whole area. The per-pixel sum of the three channel gaps is
    // divided by three times the pixel count. For example, one pixel off by 30 in each channel
    // within a 10 by 10 area gives 90 / 300 = 0.3.
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * area.width() * area.height());
}

QImage grabOf(QWidget* w)
{
    // Grabs the widget as drawn now, so hidden buttons are absent from the image.
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Applies the program's style once, so grabs and printed pages are drawn in the same look.
    void initTestCase() { AppStyle::apply(); }

    void monthPreviewCopiesTheLedger()
    {
        // The preview is expected to copy the ledger tab's eight column lists and three totals as
        // they stand.
        Reports r;
        LedgerTab* ledger = r.main->ledger();
        r.open<LedgerPrintPreview>(ledger, "Command10", [&](LedgerPrintPreview* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("PRINT - PREVIEW"));
            QCOMPARE(Reports::text(w, QStringLiteral("AYADI")), QStringLiteral("2008. YEAR 3. MONTH REPORT"));
            for (const char* name : {"GİRENNO", "GİRENADI", "GİRENAÇIKLAMA", "GİRENTOTAL", "ÇIKANNO", "ÇIKANADI",
                                     "ÇIKANAÇIKLAMA", "ÇIKANTOTAL"}) {
                const QString n = QString::fromUtf8(name);
                QCOMPARE(Reports::rows(w, n), Reports::rows(ledger, n));
            }
            for (const char* name : {"GİRENTOPLAM", "ÇIKANTOPLAM", "FARK"}) {
                const QString n = QString::fromUtf8(name);
                QCOMPARE(Reports::text(w, n), Reports::text(ledger, n));
            }
            // 1010,75 incoming less 420,5 outgoing gives 590,25, written with the comma rules of
            // the default fixture.
            QCOMPARE(Reports::text(w, QStringLiteral("FARK")), QStringLiteral("590,25"));
            saveScreenshot(w, QStringLiteral("report-month"));
        });
    }

    void februaryHasThirtyOneRows()
    {
        Reports r;
        // Picks February 2009, a 28-day month, inside the ledger's calendar before the preview is
        // opened.
        r.main->ledger()->findChild<QCalendarWidget*>(QStringLiteral("AYLAR"))->setSelectedDate(QDate(2009, 2, 1));
        r.open<LedgerPrintPreview>(r.main->ledger(), "Command10", [&](LedgerPrintPreview* w) {
            const QStringList names = Reports::rows(w, QStringLiteral("ÇIKANADI"));
            // The preview always has 31 rows; for February the last three hold empty names.
            QCOMPARE(names.size(), 31);
            QCOMPARE(names.mid(28), (QStringList{"", "", ""}));
            // Row index 27 is the 28th day, so its number reads "28".
            QCOMPARE(Reports::rows(w, QStringLiteral("GİRENNO")).value(27), QStringLiteral("28"));
        });
    }

    void clickingARowLeavesNoHighlight()
    {
        Reports r;
        r.open<LedgerPrintPreview>(r.main->ledger(), "Command10", [&](LedgerPrintPreview* w) {
            auto* list = w->findChild<ColumnList*>(QStringLiteral("GİRENAÇIKLAMA"));
            // Clicks the centre of the third row in a description column; the list must not keep
            // the row selected.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
            QVERIFY(list->selectedItems().isEmpty());
        });
    }

    void printingWritesOneA4PageWithoutTheButtons()
    {
        Reports r;
        // Kept to show that printing leaves the ledger's descriptions unchanged.
        const QStringList before = Reports::rows(r.main->ledger(), QStringLiteral("GİRENAÇIKLAMA"));
        bool closed = false;
        QImage withButtons, page;
        QRect buttons;
        r.open<LedgerPrintPreview>(r.main->ledger(), "Command10", [&](LedgerPrintPreview* w) {
            // Grabbed before printing, while PRINT and CLOSE are still shown.
            withButtons = grabOf(w);
            // The two buttons' joint rectangle is the area where the printed page should differ
            // from this first grab.
            buttons = w->findChild<QPushButton*>(QStringLiteral("Command1"))
                          ->geometry()
                          .united(w->findChild<QPushButton*>(QStringLiteral("Command2"))->geometry());
            // The window active and PRINT focused, as after a click on a desktop.
            QApplication::setActiveWindow(w);
            // Focus sits on PRINT before the click, so the test checks that no line edit ends up
            // focused or selected in what was printed.
            w->findChild<QPushButton*>(QStringLiteral("Command1"))->setFocus();
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
            // The preview closes itself after a successful print.
            closed = !w->isVisible();
            // Taken after printing with the buttons hidden, as the page was drawn.
            page = grabOf(w); // what was printed: the buttons are hidden
            // No box was focused or selected on the page.
            for (const QLineEdit* box : w->findChildren<QLineEdit*>()) {
                QVERIFY2(!box->hasFocus() && !box->hasSelectedText(), qPrintable(box->objectName()));
            }
        });
        QVERIFY(closed);
        // No printer here: the page went to a PDF file, and the user is told where.
        QCOMPARE(r.h.prompter.texts(),
                 QStringList{QStringLiteral("No printer was found. The page was written as a PDF file:\n") +
                             r.printedPath()});
        // Exactly one file is written, named from a fixed ASCII prefix, and readable only by its
        // owner (mode 0600).
        QCOMPARE(r.printed().size(), 1);
        QVERIFY(r.printed().first().startsWith(QLatin1String("YAZDIR-")));
        QCOMPARE(TempFolders::mode(r.printedPath()), 0600);
        const QString info = run(QStringLiteral("pdfinfo"), {r.printedPath()});
        // pdfinfo must report one page and an A4 portrait size of 595 by 842 points.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        // A4, portrait: 595 points wide, 842 high.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 842"))),
                 qPrintable(info));

        // The page carries the window's image at its on-screen size from the top left: title, rows and
        // totals as shown, and no PRINT or CLOSE.
        const QImage printed = renderPage(r.printedPath());
        // At 96 dpi, one pixel of the page is one pixel of the window.
        QCOMPARE(printed.size(), QSize(794, 1123));
        const QRect window(QPoint(0, 0), page.size());
        // A mean gap under 6 per channel allows for anti-aliasing between the PDF renderer and the
        // screen.
        QVERIFY2(difference(printed, page, window) < 6, qPrintable(QString::number(difference(printed, page, window))));
        // Where the buttons were, the page must match the grab without them at least three times
        // more closely than the grab with them.
        QVERIFY(difference(printed, withButtons, buttons) > 3 * difference(printed, page, buttons));
        QCOMPARE(Reports::rows(r.main->ledger(), QStringLiteral("GİRENAÇIKLAMA")), before);
        const QString shots = qEnvironmentVariable("KESENOT_SCREENSHOTS");
        // Saving the rendered page happens only when the screenshot folder variable is set.
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            printed.save(shots + QStringLiteral("/printed-month.png"));
        }

        // The page's text is text: the title, descriptions, amounts and totals can be found in it.
        const QString text = run(QStringLiteral("pdftotext"), {r.printedPath(), QStringLiteral("-")});
        // Amounts are searched as text in the PDF, so the page carries text rather than a single
        // picture of the window.
        for (const char* expected : {"2008. YEAR 3. MONTH REPORT", "INCOMING TOTAL", "salary", "1000", "fuel", "20,50",
                                     "1010,75", "420,5", "590,25"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
    }

    // A page that cannot be written is told, and the preview stays open for another try.
    void printingThatFailsIsTold()
    {
        Reports r;
        // Where the PDF files would go, a plain file stands: no folder can be made there.
        TempFolders::writeAll(r.h.tmp.root() + QStringLiteral("/printed"), "not a folder");
        bool open = false;
        r.open<LedgerPrintPreview>(r.main->ledger(), "Command10", [&](LedgerPrintPreview* w) {
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
            // Both the window and its PRINT button must still be visible after the failed attempt.
            open = w->isVisible() && w->findChild<QPushButton*>(QStringLiteral("Command1"))->isVisible();
        });
        QVERIFY(open);
        QCOMPARE(r.h.prompter.texts(), QStringList{"The page could not be printed, and no PDF file could be written in "
                                                   "the documents folder."});
    }

    // A preview's columns scroll as one table, and the page shows the rows side by side as the window does.
    void scrolledPreviewPrintsItsRowsTogether_data()
    {
        // One row per report: the button that opens it, the column the user scrolls, and the
        // columns that must follow it.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("scrolled"); // the column the user scrolls
        QTest::addColumn<QStringList>("others");
        QTest::newRow("installments") << "Command11"
                                      << "TAKSİTAÇIKLAMA" << QStringList{"TAKSİTSIRANO", "TAKSİTTOPLAM", "DEVAM"};
        QTest::newRow("statements") << "Command12"
                                    << "KARTAÇIKLAMA" << QStringList{"KARTNO", "KARTTUTAR"};
    }
    void scrolledPreviewPrintsItsRowsTogether()
    {
        QFETCH(QString, button);
        QFETCH(QString, scrolled);
        QFETCH(QStringList, others);
        Lines purchases, lines;
        // Forty rows in each list give the previews more rows than fit, so a scroll bar appears.
        for (int i = 1; i <= 40; ++i) {
            purchases << "purchase " + QByteArray::number(i) << "15.02.2008 " << QByteArray::number(100 * i) << "10";
            lines << "line " + QByteArray::number(i) << QByteArray::number(i) + ",50";
        }
        // Passes the purchases as the installment file and the lines as the statement file,
        // leaving ledger, second statement list and card empty.
        Reports r(RegionalRules(',', true, QStringLiteral("dd.MM.yyyy")), {{}, purchases, lines, {}, {}});
        QWidget* tab = button == QLatin1String("Command11") ? static_cast<QWidget*>(r.main->installments())
                                                            : static_cast<QWidget*>(r.main->statements());
        QImage page;
        bool scrolledTogether = false;
        r.open<ReportWindow>(tab, qPrintable(button), [&](ReportWindow* w) {
            auto* list = w->findChild<ColumnList*>(scrolled);
            // A zero maximum would mean the rows fit without scrolling, and the test would prove
            // nothing.
            QVERIFY(list && list->verticalScrollBar()->maximum() > 0);
            // Only one column is scrolled, to its end; the others must reach the same scroll value
            // on their own.
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
            scrolledTogether = true;
            for (const QString& name : others) {
                scrolledTogether = scrolledTogether && w->findChild<ColumnList*>(name)->verticalScrollBar()->value() ==
                                                           list->verticalScrollBar()->value();
            }
            // Printed while scrolled, so the page must show the same shifted rows as the window.
            w->printPage();
            page = grabOf(w);
        });
        QVERIFY(scrolledTogether);
        const QImage printed = renderPage(r.printedPath());
        const QRect window(QPoint(0, 0), page.size());
        QVERIFY2(difference(printed, page, window) < 6, qPrintable(QString::number(difference(printed, page, window))));
        const QString text =
            run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), r.printedPath(), QStringLiteral("-")});
        // The last row's number stands beside its own description.
        const QRegularExpression lastRow(button == QLatin1String("Command11")
                                             ? QStringLiteral("\\b40\\s+purchase 40\\b")
                                             : QStringLiteral("\\b40\\s+line 40\\b"));
        QVERIFY2(text.contains(lastRow), qPrintable(text.right(2000)));
    }

    void installmentPreview()
    {
        Reports r;
        InstallmentTab* tab = r.main->installments();
        // The preview copies the installment tab's eleven columns and its four total boxes.
        r.open<InstallmentPrintPreview>(tab, "Command11", [&](InstallmentPrintPreview* w) {
            for (const char* name :
                 {"TAKSİTSIRANO", "TAKSİTAÇIKLAMA", "TAKSİTTARİH", "TAKSİTTOPLAM", "TAKSİTSAYISI", "TAKSİTÖDENEN",
                  "TAKSİTÖDENENTUTAR", "TAKSİTKALANTOTAL", "TAKSİTKALAN", "TAKSİTAYLIK", "DEVAM"}) {
                const QString n = QString::fromUtf8(name);
                QCOMPARE(Reports::rows(w, n), Reports::rows(tab, n));
            }
            // The preview must have no list under this name.
            QVERIFY(!w->findChild<QListWidget*>(QStringLiteral("TAKSİTBİTİŞ")));
            for (const char* box : {"Text1", "Text2", "Text3", "Text4"})
                QCOMPARE(Reports::text(w, QString::fromLatin1(box)), tab->totalText(QString::fromLatin1(box)));
            // Expected remainders on 10 March 2008: 1000 of the tv's 1200, and 666,66 of the
            // sofa's 1000.
            QCOMPARE(Reports::rows(w, QStringLiteral("TAKSİTKALAN")), (QStringList{"1000", "666,66"}));
            saveScreenshot(w, QStringLiteral("report-installments"));
        });

        // With five empty files, the preview shows no rows, a zero total, and its column heading
        // still set.
        Reports none(RegionalRules(',', true, QStringLiteral("dd.MM.yyyy")), {{}, {}, {}, {}, {}});
        none.open<InstallmentPrintPreview>(none.main->installments(), "Command11", [&](InstallmentPrintPreview* w) {
            QCOMPARE(Reports::rows(w, QStringLiteral("TAKSİTSIRANO")), QStringList());
            QCOMPARE(Reports::text(w, QStringLiteral("Text1")), QStringLiteral("0"));
            QCOMPARE(Reports::text(w, QStringLiteral("Label15")), QStringLiteral("Inst. Number"));
        });
    }

    void statementPreview()
    {
        Reports r;
        StatementTab* tab = r.main->statements();
        r.open<StatementPrintPreview>(tab, "Command12", [&](StatementPrintPreview* w) {
            // The first statement file gives shoes and rent; the second gives phone, numbered 1.
            QCOMPARE(Reports::rows(w, QStringLiteral("KARTAÇIKLAMA")), (QStringList{"shoes", "rent"}));
            QCOMPARE(Reports::rows(w, QStringLiteral("KARTNO2")), QStringList{"1"});
            QCOMPARE(Reports::rows(w, QStringLiteral("KARTTUTAR2")), QStringList{"30"});
            // 45,10 plus 500 gives 545,1; the second list's total is the phone's 30.
            QCOMPARE(Reports::text(w, QStringLiteral("Text5")), QStringLiteral("545,1"));
            QCOMPARE(Reports::text(w, QStringLiteral("Text6")), QStringLiteral("30"));
            saveScreenshot(w, QStringLiteral("report-statements"));
        });
    }

    void cardSheetTakesTheEditorsBoxes()
    {
        Reports r;
        CardTab* tab = r.main->cards();
        r.open<CardPrintPreview>(tab, "Command13", [&](CardPrintPreview* w) {
            // With no card chosen in the tab, the sheet's box of this name stays empty.
            QCOMPARE(Reports::text(w, QStringLiteral("KİSMİ")), QString()); // no card chosen
        });
        // Chooses the first card, then changes box 9 without saving; the sheet is expected to show
        // the unsaved text.
        QTest::mouseClick(tab->nameList()->viewport(), Qt::LeftButton, {},
                          tab->nameList()->visualItemRect(tab->nameList()->item(0)).center());
        tab->box(9)->setText(QStringLiteral("unsaved 9999"));
        QImage page;
        QRect note;
        r.open<CardPrintPreview>(tab, "Command13", [&](CardPrintPreview* w) {
            // All 19 editor boxes are copied to sheet boxes of the same object names.
            for (int f = 0; f < 19; ++f)
                QCOMPARE(Reports::text(w, tab->box(f)->objectName()), tab->box(f)->text());
            QCOMPARE(Reports::text(w, QStringLiteral("KŞİFRE")), QStringLiteral("secret"));
            saveScreenshot(w, QStringLiteral("report-card"));
            auto* lastNote = w->findChild<QLineEdit*>(QStringLiteral("KNOT7"));
            lastNote->setText(QStringLiteral("typed on the sheet"));
            // The note box's rectangle in window coordinates marks where the printed text should
            // appear.
            note = QRect(lastNote->mapTo(w, QPoint(0, 0)), lastNote->size());
            // Printed with the typed note, then grabbed, so the page can be compared with a grab
            // that has the note.
            w->printPage();
            page = grabOf(w);
        });
        // Text typed on the sheet does not reach the editor's last box.
        QCOMPARE(tab->box(18)->text(), QString());
        QImage fresh;
        r.open<CardPrintPreview>(tab, "Command13", [&](CardPrintPreview* w) {
            // A new sheet starts with an empty note, so this grab gives the same layout without
            // the typed text.
            QCOMPARE(Reports::text(w, QStringLiteral("KNOT7")), QString());
            // The buttons are hidden by hand so this grab matches a printed page everywhere except
            // the note.
            w->findChild<QPushButton*>(QStringLiteral("Command1"))->hide();
            w->findChild<QPushButton*>(QStringLiteral("Command2"))->hide();
            fresh = grabOf(w);
        });
        // The page shows what was typed on the sheet: it matches the sheet with the text, not the one without.
        const QImage printed = renderPage(r.printedPath());
        // Narrowed to the left 120 pixels, where the text stands, so the empty rest of the box
        // does not dilute the difference.
        note.setWidth(120); // where the text stands
        // A margin of 3 requires the page to be clearly closer to the sheet with the text.
        QVERIFY2(
            difference(printed, page, note) + 3 < difference(printed, fresh, note),
            qPrintable(
                QStringLiteral("%1 %2").arg(difference(printed, page, note)).arg(difference(printed, fresh, note))));
    }

    void monthlyChart_data()
    {
        QTest::addColumn<bool>("commaMachine");
        QTest::addColumn<double>("march");
        // With comma rules the chart sums whole parts: 10 plus 20 gives 30. With point rules it
        // sums the full amounts: 10.75 plus 20.50 gives 31.25.
        QTest::newRow("comma: whole parts") << true << 30.0;
        QTest::newRow("point: the whole amounts") << false << 31.25;
    }
    void monthlyChart()
    {
        QFETCH(bool, commaMachine);
        QFETCH(double, march);
        const RegionalRules rules = commaMachine ? RegionalRules(',', true, QStringLiteral("dd.MM.yyyy"))
                                                 : RegionalRules('.', false, QStringLiteral("M/d/yyyy"));
        const QByteArray a = commaMachine ? "10,75" : "10.75";
        const QByteArray b = commaMachine ? "20,50" : "20.50";
        // The first block holds the March rows. The second block's 99 must not appear in any month
        // of the chart.
        Reports r(rules, {ledgerBlock("TARIH20083", {{"x", a, "y", "5"}, {"z", b, "", ""}}) +
                              ledgerBlock("TARIH20073", {{"old", "99", "", ""}}),
                          {},
                          {},
                          {},
                          {}});
        QImage page;
        r.open<LedgerYearChart>(r.main->ledger(), "Command9", [&](LedgerYearChart* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("MONTHLY AMOUNT GRAPHICS"));
            QCOMPARE(w->title(), QStringLiteral("2008 .YEAR MONHTLY AMOUNT GRAPHICS"));
            QCOMPARE(w->chart()->title(), w->title());
            // Column 0 is outgoing money and column 1 incoming, the order in which value(month,
            // column) is read below.
            QCOMPARE(w->columnLabels(), (QStringList{"OUTGONG MONEY", "INCOMING MONEY"}));
            QCOMPARE(w->rowLabels().first(), QStringLiteral("JANUARY"));
            for (int m = 0; m < 12; ++m) {
                // Only March, index 2, has money: incoming as the row's data gives, outgoing 5.
                QCOMPARE(w->value(m, 1), m == 2 ? march : 0.0);
                QCOMPARE(w->value(m, 0), m == 2 ? 5.0 : 0.0);
            }
            auto* series = qobject_cast<QBarSeries*>(w->chart()->series().first());
            // The bar set for incoming money holds the same March value as the chart's table.
            QCOMPARE(series->barSets().at(1)->at(2), march);
            if (commaMachine)
                saveScreenshot(w, QStringLiteral("chart-monthly"));
            w->printPage();
            page = grabOf(w);
        });
        // The printed chart is the window's.
        const QImage printed = renderPage(r.printedPath());
        const QRect window(QPoint(0, 0), page.size());
        QVERIFY2(difference(printed, page, window) < 6, qPrintable(QString::number(difference(printed, page, window))));
        const QString shots = qEnvironmentVariable("KESENOT_SCREENSHOTS");
        // Only the comma run saves the rendered chart, so each run writes one file name.
        if (!shots.isEmpty() && commaMachine)
            printed.save(shots + QStringLiteral("/printed-chart.png"));
    }

    void dailyChart()
    {
        Reports r;
        // Switches the calendar to February and back to March before opening; the chart must still
        // show March.
        r.main->ledger()->findChild<QCalendarWidget*>(QStringLiteral("AYLAR"))->setSelectedDate(QDate(2008, 2, 1));
        r.main->ledger()->findChild<QCalendarWidget*>(QStringLiteral("AYLAR"))->setSelectedDate(QDate(2008, 3, 1));
        r.open<LedgerMonthChart>(r.main->ledger(), "Command14", [&](LedgerMonthChart* w) {
            QCOMPARE(w->title(), QStringLiteral("2008 YEAR 3. MONTH DAILY AMOUNT GRAPHICS"));
            QCOMPARE(w->rowLabels().size(), 31);
            // Rows are days: day 1 has salary 1000 and rent 400. Day 3 has gift and fuel as their
            // whole parts, 10 and 20, under the comma rules.
            QCOMPARE(w->value(0, 1), 1000.0);
            QCOMPARE(w->value(0, 0), 400.0);
            QCOMPARE(w->value(2, 1), 10.0);
            QCOMPARE(w->value(2, 0), 20.0);
            saveScreenshot(w, QStringLiteral("chart-daily"));
        });
        // For February 2009 the chart keeps 31 rows, and days 29 to 31 stay zero.
        r.main->ledger()->findChild<QCalendarWidget*>(QStringLiteral("AYLAR"))->setSelectedDate(QDate(2009, 2, 1));
        r.open<LedgerMonthChart>(r.main->ledger(), "Command14", [&](LedgerMonthChart* w) {
            for (int d = 28; d < 31; ++d)
                QCOMPARE(w->value(d, 1), 0.0);
        });
    }

    // The charts and the page show the month as the last entry left it, without another read.
    void reportsFollowAnEntry()
    {
        Reports r;
        auto* list = r.main->ledger()->findChild<ColumnList*>(QStringLiteral("GİRENAÇIKLAMA"));
        // Row 1 is the empty second day of March; Return on it opens the entry window.
        list->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
        // Fills the entry window with description "found" and amount 5, and confirms with Return.
        onNextModal([](QWidget* w) {
            w->findChild<QLineEdit*>(QStringLiteral("AÇIKLAMA"))->setText(QStringLiteral("found"));
            auto* total = w->findChild<QLineEdit*>(QStringLiteral("TOTAL"));
            total->setText(QStringLiteral("5"));
            QTest::keyClick(total, Qt::Key_Return);
        });
        QTest::keyClick(list, Qt::Key_Return);
        r.open<LedgerYearChart>(r.main->ledger(), "Command9",
                                [&](LedgerYearChart* w) { QCOMPARE(w->value(2, 1), 1015.0); });
        r.open<LedgerMonthChart>(r.main->ledger(), "Command14", [&](LedgerMonthChart* w) {
            QCOMPARE(w->value(1, 1), 5.0);
            QCOMPARE(w->value(0, 1), 1000.0);
        });
        r.open<LedgerPrintPreview>(r.main->ledger(), "Command10", [&](LedgerPrintPreview* w) {
            QCOMPARE(Reports::rows(w, QStringLiteral("GİRENAÇIKLAMA")).value(1), QStringLiteral("found"));
            // 1010,75 + 5 gives 1015,75, and less 420,5 gives 595,25.
            QCOMPARE(Reports::text(w, QStringLiteral("GİRENTOPLAM")), QStringLiteral("1015,75"));
            QCOMPARE(Reports::text(w, QStringLiteral("FARK")), QStringLiteral("595,25"));
        });
    }

    void printedChartsAreNamedInAscii_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("file");
        // The window object names hold a non-ASCII letter, while each printed file must start with
        // the ASCII prefix given here.
        QTest::newRow("monthly") << 0 << "Command9"
                                 << "GRAFİK1"
                                 << "GRAFIK1-";
        QTest::newRow("daily") << 0 << "Command14"
                               << "GRAFİK2"
                               << "GRAFIK2-";
        QTest::newRow("installments") << 1 << "Command15"
                                      << "GRAFİK3"
                                      << "GRAFIK3-";
    }
    void printedChartsAreNamedInAscii()
    {
        QFETCH(int, tab);
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(QString, file);
        Reports r;
        // Tab 0 is the ledger; any other value selects the installment tab.
        QWidget* page = tab == 0 ? static_cast<QWidget*>(r.main->ledger()) : r.main->installments();
        r.open<ChartWindow>(page, button.toLatin1().constData(), [&](ChartWindow* w) {
            QCOMPARE(w->objectName(), window);
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        });
        QCOMPARE(r.printed().size(), 1);
        const QString name = r.printed().first();
        QVERIFY2(name.startsWith(file), qPrintable(name));
        // The whole file name may hold only ASCII letters, digits, underscores and hyphens before
        // ".pdf".
        QVERIFY2(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]+\\.pdf$")).match(name).hasMatch(), qPrintable(name));
        QCOMPARE(r.h.prompter.texts(),
                 QStringList{QStringLiteral("No printer was found. The page was written as a PDF file:\n") +
                             r.printedPath()});
    }

    void installmentChart()
    {
        Reports r;
        // Moves the clock to 10 December 2008 after login; reload makes the installment model
        // count payments from that day.
        r.h.clock.set(QDateTime(QDate(2008, 12, 10), QTime(9, 0)));
        InstallmentTab* tab = r.main->installments();
        r.main->installmentModel()->reload();
        // Taken after the reload, so the chart can be shown not to change the tab's remainders or
        // its total.
        const QStringList before = Reports::rows(tab, QStringLiteral("TAKSİTKALAN"));
        const QString leftBefore = tab->totalText(QStringLiteral("Text2"));
        r.open<InstallmentChart>(tab, "Command15", [&](InstallmentChart* w) {
            QCOMPARE(w->title(), QStringLiteral("MONTHLY INSTALLMENT AMOUNTS"));
            QCOMPARE(w->columnLabels(), (QStringList{"PAID", "NEED TO BE PAID", "MONTHLY TOTAL"}));
            // Twelve rows run from the clock's month, December 2008, to November 2009.
            QCOMPARE(w->rowLabels().first(), QStringLiteral("2008 (DECEMBER)"));
            QCOMPARE(w->rowLabels().at(1), QStringLiteral("2009 (JANUARY)"));
            QCOMPARE(w->rowLabels().last(), QStringLiteral("2009 (NOVEMBER)"));
            // December 2008: the tv has 11 of 12 paid (1100 paid, 100 left, 100 a month); the sofa is done.
            QCOMPARE(w->value(0, 0), 2100.0);
            QCOMPARE(w->value(0, 1), 100.0);
            QCOMPARE(w->value(0, 2), 100.0);
            // From January 2009 on both are finished.
            QCOMPARE(w->value(1, 1), 0.0);
            // In January 2009 the paid amount reaches 1200 + 1000 = 2200, with nothing left.
            QCOMPARE(w->value(1, 0), 2200.0);
            saveScreenshot(w, QStringLiteral("chart-installments"));
        });
        // Opening the chart must leave the tab's remainder column and its Text2 total as they
        // were.
        QCOMPARE(Reports::rows(tab, QStringLiteral("TAKSİTKALAN")), before);
        QCOMPARE(tab->totalText(QStringLiteral("Text2")), leftBefore);
    }
};

// Creates the application the widgets need and runs every private slot of TestReports as a test.
QTEST_MAIN(TestReports)
#include "TestReports.moc"
