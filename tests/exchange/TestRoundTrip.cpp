// What one set exports, a fresh set imports as the same records, through the export and import windows' own handlers
// under both decimal separators: the ledger's entries on their days and sides as CSV and as QIF, and the statement
// lines to pay as QIF (the CSV table of the lines has no dates, which a bank's statement always has).
#include "exchange/ExportWindow.h"
#include "exchange/ImportFileDialog.h"
#include "exchange/ImportPlan.h"
#include "exchange/ImportWindow.h"
#include "platform/CodePage.h"
#include "support/LedgerBlock.h"
#include "support/TabHarness.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

using Lines = QList<QByteArray>;

// An entry as the set holds it: its description and its amount in cents.
struct Entry
{
    QString description;
    qint64 cents = 0;
    // The defaulted equality lets QCOMPARE compare whole maps and lists of entries.
    bool operator==(const Entry&) const = default;
};

// The ledger by "YYYY-MM-DD in|out", from DATA.MDF's plain lines.
std::map<QString, Entry> ledgerOf(const Lines& data, const RegionalRules& rules)
{
    std::map<QString, Entry> out;
    // Blocks follow the password line: the marker, then 31 days of four lines.
    for (qsizetype i = 1; i + 125 <= data.size(); i += 125) {
        // The marker is "TARIH" followed by the year and month: mid(5, 4) is the year and mid(9)
        // the month, one or two digits, so "TARIH20263" gives month 3.
        const QString marker = QString::fromLatin1(data[i]);
        const int year = marker.mid(5, 4).toInt();
        const int month = marker.mid(9).toInt();
        for (int day = 1; day <= 31; ++day) {
            for (int side = 0; side < 2; ++side) {
                // Each day has four lines, incoming description and amount, then outgoing; side 0
                // is incoming. For day 2, side 1, the description sits at i + 1 + 4 + 2 = i + 7.
                const QString description = CodePage::decode(data[i + 1 + (day - 1) * 4 + side * 2]);
                const QString amount = QString::fromLatin1(data[i + 2 + (day - 1) * 4 + side * 2]);
                // Slots with neither text nor amount are skipped, so the map holds only filled
                // sides.
                if (description.isEmpty() && amount.isEmpty())
                    continue;
                // Month and day are zero-padded so the map's key order is date order, e.g.
                // "YYYY-03-01 out".
                const QString key = QStringLiteral("%1-%2-%3 %4")
                                        .arg(year)
                                        .arg(month, 2, 10, QLatin1Char('0'))
                                        .arg(day, 2, 10, QLatin1Char('0'))
                                        .arg(side == 0 ? QStringLiteral("in") : QStringLiteral("out"));
                // The amount is read with the set's rules and rounded to cents, so "1500,75" gives
                // 150075; an unreadable amount becomes -100.
                out[key] = {description, qRound64(rules.readNumber(amount).value_or(-1) * 100)};
            }
        }
    }
    return out;
}

// The statement lines of a file's plain lines, in their order.
QList<Entry> linesOf(const Lines& file, const RegionalRules& rules)
{
    QList<Entry> out;
    for (qsizetype i = 1; i + 1 < file.size(); i += 2)
        out.append({CodePage::decode(file[i]),
                    qRound64(rules.readNumber(QString::fromLatin1(file[i + 1])).value_or(-1) * 100)});
    return out;
}

// Commas are replaced only on lines starting with a digit or a comma, taken here as amounts, so
// "1500,75" becomes "1500.75" under a point while "Çarşı, pazar" keeps its comma.
Lines withSeparator(Lines lines, char separator)
{
    for (QByteArray& line : lines) {
        if (!line.isEmpty() && (std::isdigit(uchar(line[0])) || line[0] == ','))
            line.replace(',', separator);
    }
    return lines;
}

// QVERIFY returns only from this helper, so a value the box lacks fails the test while the caller
// goes on.
void choose(QComboBox* box, const QVariant& data)
{
    box->setCurrentIndex(box->findData(data));
    QVERIFY(box->currentIndex() >= 0);
}

} // namespace

class TestRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each export format under each decimal separator, four rows in all.
    void exportedRecordsComeBackTheSame_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("separator");
        QTest::newRow("CSV, decimal comma") << int(Exporter::Format::Csv) << QStringLiteral(",");
        QTest::newRow("CSV, decimal point") << int(Exporter::Format::Csv) << QStringLiteral(".");
        QTest::newRow("QIF, decimal comma") << int(Exporter::Format::Qif) << QStringLiteral(",");
        QTest::newRow("QIF, decimal point") << int(Exporter::Format::Qif) << QStringLiteral(".");
    }
    void exportedRecordsComeBackTheSame()
    {
        QFETCH(int, format);
        QFETCH(QString, separator);
        const char sep = separator.at(0).toLatin1();
        const RegionalRules machine(separator.at(0), true, QStringLiteral("dd.MM.yyyy"));
        QTemporaryDir files;
        QVERIFY(files.isValid());
        const QString extension = format == int(Exporter::Format::Csv) ? QStringLiteral("csv") : QStringLiteral("qif");
        const QString ledgerFile = files.filePath(QStringLiteral("ledger.") + extension);
        const QString statementsFile = files.filePath(QStringLiteral("statements.") + extension);

        std::map<QString, Entry> ledger;
        QList<Entry> toPay;
        {
            TabHarness source(machine);
            // The descriptions hold a semicolon, quotes, a comma and non-ASCII letters encoded
            // through CodePage, so the CSV quoting and QIF text both have to carry them back
            // unchanged.
            const Lines data =
                ledgerBlock("TARIH202512", {{}, {CodePage::encode(QStringLiteral("İade")), "12,99", "", ""}}) +
                ledgerBlock("TARIH20263", {{CodePage::encode(QStringLiteral("maaş")), "1500,75", "kira; \"ev\"", "600"},
                                           {},
                                           {"", "", CodePage::encode(QStringLiteral("Çarşı, pazar")), "45,5"}});
            const Lines statements = {"market", "45,90", CodePage::encode(QStringLiteral("Şişli eczane")), "12"};
            source.writeSet("kuzgun", {withSeparator(data, sep), {}, withSeparator(statements, sep), {}, {}});
            source.writeSettings(separator.toLatin1(), "gg/aa/yyyy");
            QVERIFY(source.open());
            const RegionalRules& rules = source.session->rules();
            ledger = ledgerOf(TempFolders::unscrambledLines(source.set().atRestPath(DataFile::DATA)), rules);
            toPay = linesOf(TempFolders::unscrambledLines(source.set().atRestPath(DataFile::EKSTREODENECEK)), rules);
            // Four filled sides: day 2 incoming in the first block, and day 1 on both sides and
            // day 3 outgoing in the second.
            QCOMPARE(ledger.size(), size_t(4));
            QCOMPARE(toPay.size(), 2);

            ExportWindow window(*source.session, *source.workingSet, &source.window);
            choose(window.findChild<QComboBox*>(QStringLiteral("exportFormat")), format);
            auto* what = window.findChild<QComboBox*>(QStringLiteral("exportWhat"));
            // exportWhat index 0 exports the ledger and index 2 the statement lines to pay, each
            // to its own path.
            for (const auto& [index, path] : {std::pair{0, ledgerFile}, {2, statementsFile}}) {
                what->setCurrentIndex(index);
                const QString place = path; // a structured binding cannot be captured everywhere yet
                // The chooser is replaced so exportNow writes to the temporary path without
                // showing a dialog.
                window.setPlaceChooser([place](QWidget*, bool, const QString&) { return place; });
                QVERIFY(window.exportNow());
                QVERIFY(QFileInfo(path).isFile());
            }
        }

        // The source harness has closed at the end of the block above; the fresh set starts with
        // five empty files, so every record afterwards comes from the import.
        TabHarness fresh(machine);
        fresh.writeSet("kuzgun", {{}, {}, {}, {}, {}});
        fresh.writeSettings(separator.toLatin1(), "gg/aa/yyyy");
        QVERIFY(fresh.open());
        const bool qif = format == int(Exporter::Format::Qif);
        for (const auto& [path, target] :
             {std::pair{ledgerFile, ImportTarget::Ledger}, {statementsFile, ImportTarget::Statements}}) {
            if (target == ImportTarget::Statements && !qif)
                continue;
            ImportWindow window(*fresh.session, *fresh.workingSet, &fresh.window);
            window.show();
            const QString file = path;
            // The dialog answer is set only around the choose click and cleared afterwards, so no
            // later dialog receives it.
            ImportFileDialog::setAnswer([file](QWidget*) { return file; });
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("importChooseFile")), Qt::LeftButton);
            ImportFileDialog::setAnswer({});
            choose(window.findChild<QComboBox*>(QStringLiteral("importTarget")), int(target));
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("importOk")), Qt::LeftButton);
            const qsizetype rows = target == ImportTarget::Ledger ? 4 : 2;
            // value() yields an empty string when no message was shown, so the comparison fails
            // instead of reading past the list.
            QCOMPARE(fresh.prompter.texts().value(fresh.prompter.texts().size() - 1),
                     QStringLiteral("%1 rows were imported.").arg(rows));
        }
        const RegionalRules& rules = fresh.session->rules();
        // The fresh set's ledger must equal the map taken from the source before the export, entry
        // by entry, in cents.
        QCOMPARE(ledgerOf(TempFolders::unscrambledLines(fresh.set().atRestPath(DataFile::DATA)), rules), ledger);
        if (qif) {
            QCOMPARE(linesOf(TempFolders::unscrambledLines(fresh.set().atRestPath(DataFile::EKSTREODENECEK)), rules),
                     toPay);
        }
    }
};

QTEST_MAIN(TestRoundTrip)
#include "TestRoundTrip.moc"
