/*
 * Checks data export from one sample set: CsvWriter's quoting and formula guarding, the tables
 * ExportTables builds, QIF accounts, and Exporter writing files. Table sums are checked against
 * the totals the data files' own readers compute, and once against Python's csv module. A strict
 * CSV reader reads each table back, so a table that a spreadsheet would misread fails the test.
 * File writing is checked for permissions, for a write refused by a full disk, and for a missing
 * folder.
 */
#include "exchange/CsvReader.h"
#include "exchange/CsvReading.h"
#include "exchange/CsvWriter.h"
#include "exchange/ExportTables.h"
#include "exchange/Exporter.h"
#include "exchange/QifWriter.h"
#include "installments/InstallmentFile.h"
#include "ledger/LedgerFile.h"
#include "platform/CodePage.h"
#include "statements/StatementFile.h"
#include "store/AtRestWriter.h"
#include "store/LineFile.h"
#include "support/LedgerBlock.h"
#include "support/TempFolders.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <cerrno>

namespace {

// Both rules are used by each table test. The fixed day makes installment and statement results
// repeatable; it is also the date QIF gives statement lines, as 05/10/2008.
const RegionalRules kComma(',', true, QStringLiteral("dd.MM.yyyy"));
const RegionalRules kPoint('.', false, QStringLiteral("M/d/yyyy"));
const QDate kToday(2008, 5, 10);

// An amount written with the rules' separator.
QByteArray amount(const char* pointForm, const RegionalRules& rules)
{
    // For comma rules "1500.75" becomes "1500,75"; whole amounts such as "600" are unchanged.
    return QByteArray(pointForm).replace('.', rules.decimalSeparator().toLatin1());
}

QByteArray content(const QList<QByteArray>& records)
{
    // Each data file's content is a fixed first line followed by its records, joined as LineFile
    // writes lines.
    return LineFile::joinLines(QList<QByteArray>{"defter"} + records);
}

// A set with months out of order, a month of another year, an amount that is not a number, descriptions that need
// quotes, purchases and statement lines on both sides.
ExportSource sampleSource(const RegionalRules& rules)
{
    const auto a = [&](const char* text) {
        return amount(text, rules);
    };
    QList<QByteArray> ledger;
    // Each block is one month, matching LedgerFile::marker for 2008-3, 2009-1 and 2008-1. Each row
    // holds an incoming description and amount, then an outgoing description and amount, and its
    // position gives the day. Here the empty second row leaves day 2 blank, kira is an outgoing
    // line on day 3, and day 4 has both sides, with "abc" as the outgoing amount.
    ledger += ledgerBlock("TARIH20083", {{CodePage::encode(u"maaş"), a("1500.75"), {}, {}},
                                         {},
                                         {{}, {}, "kira; \"ev\"", a("600")},
                                         {"bonus, yearly", a("0.5"), "lunch", "abc"}});
    ledger += ledgerBlock("TARIH20091", {{"gift", a("100"), "shop", a("45.9")}});
    ledger += ledgerBlock("TARIH20081", {{}, {"line\tone", a("20"), {}, {}}});
    // Name, start date line, total and installment count; the "1200" total has no separator
    // whatever the rules.
    const QList<InstallmentRecord> purchases = {
        {QStringLiteral("buzdolabı"), InstallmentFile::startDateLine(QDate(2008, 1, 20), rules), "1200", "12"},
        {QStringLiteral("tv \"big\""), InstallmentFile::startDateLine(QDate(2008, 4, 2), rules), a("1000"), "3"},
        {QStringLiteral("old"), InstallmentFile::startDateLine(QDate(2006, 1, 31), rules), a("99.99"), "2"}};
    // Description and amount pairs, numbered from 1 on the statements table. The last amount, a
    // lone ",", is no number.
    const QList<QByteArray> toPay = {"market", a("45.90"), CodePage::encode(u"Şişli; eczane"), "12", "odd", ","};
    const QList<QByteArray> paid = {"elektrik", a("80.25")};
    // The contents follow in the order ledger, installments, statements to pay, statements paid,
    // cards; the card record keeps all 19 fields.
    ExportSource source{{}, rules, kToday};
    source.contents = {
        content(ledger), content(CodePage::encodeLines(InstallmentFile::lines(purchases))), content(toPay),
        content(paid),
        content(CodePage::encodeLines(QStringList{"Bonus", "Garanti", "4543 1234", "Ayşe", "", "12/27", "123", "visa",
                                                  "", "4321", "ayse", "gizli", "pin, x", "", "", "", "", "", "son"}))};
    return source;
}

QList<QStringList> readBack(const QByteArray& csv, const RegionalRules& rules)
{
    // The delimiter follows the decimal separator. A table the strict reader refuses gives an
    // empty list, so the value() checks that follow fail instead of crashing.
    const auto rows = readCsv(QString::fromUtf8(csv), CsvWriter::delimiterFor(rules.decimalSeparator()));
    if (!rows)
        return {};
    return *rows;
}

double sumOf(const QList<QStringList>& rows, int column, const RegionalRules& rules,
             const std::function<bool(const QStringList&)>& take = {})
{
    double sum = 0;
    // Row 0 is the header. Cells that are not numbers add 0, and rows the filter rejects are
    // skipped.
    for (qsizetype r = 1; r < rows.size(); ++r) {
        if (take && !take(rows[r]))
            continue;
        sum += rules.readNumber(rows[r][column]).value_or(0.0);
    }
    return sum;
}

// The QIF records of a file: the type line, then each record's fields by their letter.
struct QifFile
{
    QString type;
    QList<QMap<QChar, QString>> records;
};

// Splits on LF. A file not starting with "!Type:" gives an empty type and no records. Each "^"
// closes a record, each other non-empty line maps its first letter to the rest, a repeated letter
// replaces the earlier value, and lines after the last "^" are dropped.
QifFile readQif(const QByteArray& bytes)
{
    QifFile file;
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (lines.isEmpty() || !lines.first().startsWith(QLatin1String("!Type:")))
        return file;
    file.type = lines.takeFirst().mid(6);
    QMap<QChar, QString> record;
    for (const QString& line : lines) {
        if (line == QLatin1String("^")) {
            file.records.append(record);
            record.clear();
        } else if (!line.isEmpty()) {
            record.insert(line.front(), line.mid(1));
        }
    }
    return file;
}

} // namespace

// The sums of the third and fourth columns of a CSV table as Python's csv module reads it (header row skipped,
// cells that are not numbers left out, as a spreadsheet's SUM leaves them), with two decimals.
QString pythonSums(const QByteArray& table, QChar delimiter, QChar decimal)
{
    // Needs python3 on the path. The table goes to the script on stdin, with the delimiter and the
    // decimal mark as its two arguments.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, io, sys\n"
                                 "rows = list(csv.reader(io.StringIO(sys.stdin.buffer.read().decode('utf-8'), "
                                 "newline=''), delimiter=sys.argv[1]))\n"
                                 "def number(text):\n"
                                 "    try:\n"
                                 "        return float(text.replace(sys.argv[2], '.')) if text else 0.0\n"
                                 "    except ValueError:\n"
                                 "        return 0.0\n"
                                 "print('%.2f %.2f' % (sum(number(r[2]) for r in rows[1:]), "
                                 "sum(number(r[3]) for r in rows[1:])))\n"),
                  QString(delimiter), QString(decimal)});
    python.write(table);
    python.closeWriteChannel();
    // After 30 seconds, or on a non-zero exit, the error output is returned instead, so the
    // comparison that fails shows it.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return QString::fromUtf8(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

class TestExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A field is quoted only when it holds the delimiter, a quote, CR or LF. Blanks, the other
    // delimiter and non-ASCII letters stay bare.
    void quotesWhatNeedsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "market"
                               << ";"
                               << "market";
        QTest::newRow("empty") << ""
                               << ";"
                               << "";
        QTest::newRow("blanks stay bare") << " a b "
                                          << ";"
                                          << " a b ";
        QTest::newRow("the delimiter") << "a;b"
                                       << ";"
                                       << "\"a;b\"";
        QTest::newRow("the other delimiter is plain") << "a,b"
                                                      << ";"
                                                      << "a,b";
        QTest::newRow("comma delimiter") << "1,5"
                                         << ","
                                         << "\"1,5\"";
        QTest::newRow("quotes doubled") << "say \"hi\""
                                        << ","
                                        << "\"say \"\"hi\"\"\"";
        QTest::newRow("a lone quote") << "\""
                                      << ","
                                      << "\"\"\"\"";
        QTest::newRow("line feed") << "a\nb"
                                   << ","
                                   << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb"
                                         << ","
                                         << "\"a\rb\"";
        QTest::newRow("Turkish letters") << "Şişli"
                                         << ";"
                                         << "Şişli";
    }
    void quotesWhatNeedsIt()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(QString, written);
        QCOMPARE(CsvWriter::field(text, delimiter.front()), written);
        // A strict reader gives the text back from a table holding it.
        const QByteArray table = CsvWriter::table({QStringLiteral("h"), QStringLiteral("x")},
                                                  {{text, QStringLiteral("y")}}, delimiter.front());
        // The table is header plus one record, so the text is in record 1.
        const auto rows = readCsv(QString::fromUtf8(table), delimiter.front());
        QVERIFY(rows);
        QCOMPARE(rows->value(1), QStringList({text, QStringLiteral("y")}));
    }

    // A text that a spreadsheet would run as a formula is kept a text with an apostrophe, and the import reads the
    // description back without it; numbers, signed ones too, stay numbers.
    void formulasStayTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        // Guarding and quoting combine: the apostrophe goes first, then the whole field is quoted
        // because it holds quotes.
        QTest::newRow("equals") << "=HYPERLINK(\"http://x\")"
                                << "\"'=HYPERLINK(\"\"http://x\"\")\"";
        QTest::newRow("plus") << "+90 555"
                              << "'+90 555";
        QTest::newRow("minus text") << "-fee"
                                    << "'-fee";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        // A signed number keeps its sign bare, unlike "-fee".
        QTest::newRow("negative amount") << "-499,99"
                                         << "-499,99";
        QTest::newRow("signed whole number") << "+12"
                                             << "+12";
        QTest::newRow("inside is plain") << "a=b"
                                         << "a=b";
    }
    void formulasStayTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(CsvWriter::field(text, QLatin1Char(';')), written);
        const QByteArray table =
            CsvWriter::table({QStringLiteral("Date"), QStringLiteral("Description"), QStringLiteral("Amount")},
                             {{QStringLiteral("2026-12-01"), text, QStringLiteral("-1,50")},
                              {QStringLiteral("2026-12-02"), QStringLiteral("other"), QStringLiteral("-2,50")}},
                             QLatin1Char(';'));
        // The layout matches how the table was written: ';' between fields, decimal comma, a
        // header row and ISO dates.
        CsvReader::Layout layout;
        layout.delimiter = QLatin1Char(';');
        layout.decimal = QLatin1Char(',');
        layout.header = true;
        layout.dateColumn = 0;
        layout.descriptionColumn = 1;
        layout.amountColumn = 2;
        layout.dateOrder = DateOrder::YearMonthDay;
        const ImportRead read = CsvReader::read(QString::fromUtf8(table), layout);
        QVERIFY2(read.ok(), qPrintable(read.message()));
        // The first data row gives its description back exactly as it was, without the apostrophe.
        QCOMPARE(read.rows.value(0).description, text);
    }

    void tableIsUtf8WithCrLfAndNoMark()
    {
        const QByteArray table = CsvWriter::table({QStringLiteral("A"), QStringLiteral("B")},
                                                  {{QStringLiteral("ç"), QStringLiteral("1,5")}}, QLatin1Char(';'));
        // ç is the two UTF-8 bytes c3 a7. There is no byte order mark, and each record, the last
        // one too, ends in CR LF.
        QCOMPARE(table, QByteArray("A;B\r\n\xc3\xa7;1,5\r\n"));
    }

    void tablesSumToTheTabsTotals_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::newRow("decimal comma, ';' between fields") << true;
        QTest::newRow("decimal point, ',' between fields") << false;
    }
    void tablesSumToTheTabsTotals()
    {
        QFETCH(bool, comma);
        const RegionalRules& rules = comma ? kComma : kPoint;
        const ExportSource source = sampleSource(rules);

        // The ledger: every month's totals as the tab reads them, against the rows of the table.
        const QByteArray ledgerCsv =
            CsvWriter::table(ExportTables::ledger(source).header, ExportTables::ledger(source).rows,
                             CsvWriter::delimiterFor(rules.decimalSeparator()));
        const QList<QStringList> ledger = readBack(ledgerCsv, rules);
        QCOMPARE(ledger.value(0), QStringList({"Date", "Description", "Incoming", "Outgoing"}));
        const QList<QByteArray> records = source.recordBytes(DataFile::DATA);
        double in = 0;
        double out = 0;
        double in2008 = 0;
        // The months in the order they were saved; only the 2008 incoming totals go into in2008.
        for (const auto& [year, month] : {std::pair{2008, 3}, {2009, 1}, {2008, 1}}) {
            const LedgerFile::Month m = LedgerFile::read(records, LedgerFile::marker(year, month), rules);
            in += m.incoming;
            out += m.outgoing;
            if (year == 2008)
                in2008 += m.incoming;
        }
        // For the sample the sums are 1621.25 in and 645.90 out, with the "abc" amount counted as
        // 0.
        QCOMPARE(sumOf(ledger, 2, rules), in);
        QCOMPARE(sumOf(ledger, 3, rules), out);
        // Python's csv module, as a spreadsheet would, reads the same columns to the same sums.
        QCOMPARE(pythonSums(ledgerCsv, CsvWriter::delimiterFor(rules.decimalSeparator()), rules.decimalSeparator()),
                 QStringLiteral("%1 %2").arg(in, 0, 'f', 2).arg(out, 0, 'f', 2));
        // In date order, whatever the order the months were saved in; the unreadable amount stays as it stands.
        QCOMPARE(ledger.value(1), QStringList({"2008-01-02", "line\tone", comma ? "20,00" : "20.00", ""}));
        QCOMPARE(ledger.value(2), QStringList({"2008-03-01", "maaş", comma ? "1500,75" : "1500.75", ""}));
        QCOMPARE(ledger.value(3), QStringList({"2008-03-03", "kira; \"ev\"", "", comma ? "600,00" : "600.00"}));
        QCOMPARE(ledger.value(4), QStringList({"2008-03-04", "bonus, yearly", comma ? "0,50" : "0.50", ""}));
        // A day with both sides gives two rows, incoming first; the "abc" amount stays as stored.
        QCOMPARE(ledger.value(5), QStringList({"2008-03-04", "lunch", "", "abc"}));
        QCOMPARE(ledger.last().first(), QStringLiteral("2009-01-01"));
        // One year only.
        const ExportTable year = ExportTables::ledger(source, 2008);
        const QList<QStringList> ledger2008 = readBack(
            CsvWriter::table(year.header, year.rows, CsvWriter::delimiterFor(rules.decimalSeparator())), rules);
        // The header plus the five 2008 lines: one in January and four in March.
        QCOMPARE(ledger2008.size(), 6);
        QCOMPARE(sumOf(ledger2008, 2, rules), in2008);

        // The installments: the table the tab computes for today, with ISO dates.
        const ExportTable inst = ExportTables::installments(source);
        const QList<QStringList> installments = readBack(
            CsvWriter::table(inst.header, inst.rows, CsvWriter::delimiterFor(rules.decimalSeparator())), rules);
        const InstallmentTable tab =
            InstallmentFile::compute(InstallmentFile::parse(source.records(DataFile::TAKSIT)), source.today, rules);
        QCOMPARE(installments.size(), tab.rows.size() + 1);
        QCOMPARE(sumOf(installments, 5, rules), tab.sums.total);
        // The start and end dates in ISO form; 12 installments from 2008-01-20 end on 2009-01-20.
        QCOMPARE(installments[1][2], QStringLiteral("2008-01-20"));
        QCOMPARE(installments[1][3], QStringLiteral("2009-01-20"));
        QCOMPARE(installments[2][1], QStringLiteral("tv \"big\""));
        for (qsizetype r = 0; r < tab.rows.size(); ++r) {
            const InstallmentRow& row = tab.rows[r];
            // The columns from 6 on are the computed row's texts in order.
            QCOMPARE(installments[r + 1].mid(6), QStringList({row.paidCount, row.paidAmount, row.leftCount,
                                                              row.leftAmount, row.monthly, row.status}));
        }
        // The tab's totals are the whole-number forms of these sums.
        QCOMPARE(InstallmentFile::wholeNumberForm(rules.numberText(sumOf(installments, 10, rules))), tab.monthlyAmount);
        QCOMPARE(InstallmentFile::wholeNumberForm(rules.numberText(sumOf(installments, 9, rules))), tab.leftAmount);

        // The statements: each side's total as the tab shows it.
        const ExportTable st = ExportTables::statements(source);
        const QList<QStringList> statements =
            readBack(CsvWriter::table(st.header, st.rows, CsvWriter::delimiterFor(rules.decimalSeparator())), rules);
        // Column 0 names the side, so each side's amounts can be summed apart.
        const auto toPay = [](const QStringList& row) {
            return row[0] == QLatin1String("to pay");
        };
        const auto paid = [](const QStringList& row) {
            return row[0] == QLatin1String("paid");
        };
        QCOMPARE(sumOf(statements, 3, rules, toPay),
                 StatementFile::total(StatementFile::parse(source.records(DataFile::EKSTREODENECEK)), rules));
        QCOMPARE(sumOf(statements, 3, rules, paid),
                 StatementFile::total(StatementFile::parse(source.records(DataFile::EKSTREODENEN)), rules));
        // Lines are numbered within their side: Şişli is the second to pay and elektrik the first
        // paid.
        QCOMPARE(statements.value(2), QStringList({"to pay", "2", "Şişli; eczane", comma ? "12,00" : "12.00"}));
        // The amount that is no number is written as it was stored.
        QCOMPARE(statements.value(3), QStringList({"to pay", "3", "odd", ","}));
        QCOMPARE(statements.value(4), QStringList({"paid", "1", "elektrik", comma ? "80,25" : "80.25"}));

        // The cards: every field as stored.
        const ExportTable cards = ExportTables::cards(source);
        // One column per stored card field, each value verbatim.
        QCOMPARE(cards.header.size(), 19);
        QCOMPARE(cards.rows.size(), 1);
        QCOMPARE(cards.rows[0][2], QStringLiteral("4543 1234"));
        QCOMPARE(cards.rows[0][11], QStringLiteral("gizli"));
    }

    void qifAccountsHoldTheLedgerAndTheStatements_data() { tablesSumToTheTabsTotals_data(); }
    void qifAccountsHoldTheLedgerAndTheStatements()
    {
        QFETCH(bool, comma);
        const RegionalRules& rules = comma ? kComma : kPoint;
        const ExportSource source = sampleSource(rules);

        int leftOut = 0;
        // No year is given, so every month is exported; leftOut counts entries that cannot be
        // written as transactions.
        const QifFile cash =
            readQif(QifWriter::account(QStringLiteral("Cash"), ExportTables::ledgerTransactions(source, {}, &leftOut)));
        QCOMPARE(cash.type, QStringLiteral("Cash"));
        QCOMPARE(leftOut, 1); // "abc" is no amount
        // Seven ledger entries, less the one whose amount is "abc".
        QCOMPARE(cash.records.size(), 6);
        double sum = 0;
        for (const auto& record : cash.records) {
            bool ok = false;
            // QIF amounts use the C locale's decimal point whatever the rules, and dates are
            // month/day/year.
            sum += QLocale::c().toDouble(record.value(QLatin1Char('T')), &ok);
            QVERIFY2(ok, qPrintable(record.value(QLatin1Char('T'))));
            QVERIFY(QDate::fromString(record.value(QLatin1Char('D')), QStringLiteral("MM/dd/yyyy")).isValid());
        }
        // Money in minus money out, the ledger's difference over all its months.
        QVERIFY(qAbs(sum - (1500.75 + 0.5 + 100 + 20 - 600 - 45.9)) < 1e-9);
        // Record 0 is the 2008-01-02 line, so the March salary comes next and kira follows as
        // money out.
        QCOMPARE(cash.records[1].value(QLatin1Char('D')), QStringLiteral("03/01/2008"));
        QCOMPARE(cash.records[1].value(QLatin1Char('T')), QStringLiteral("1500.75"));
        QCOMPARE(cash.records[1].value(QLatin1Char('P')), QStringLiteral("maaş"));
        QCOMPARE(cash.records[2].value(QLatin1Char('T')), QStringLiteral("-600.00"));

        leftOut = 0;
        // Statement lines to pay become negative charges dated today; paid ones carry the cleared
        // mark X in the C field.
        const QifFile card =
            readQif(QifWriter::account(QStringLiteral("CCard"), ExportTables::statementTransactions(source, &leftOut)));
        QCOMPARE(card.type, QStringLiteral("CCard"));
        QCOMPARE(leftOut, 1); // "," alone is no amount
        // Three lines to pay and one paid, less the lone "," amount.
        QCOMPARE(card.records.size(), 3);
        QCOMPARE(card.records[0].value(QLatin1Char('T')), QStringLiteral("-45.90"));
        QCOMPARE(card.records[0].value(QLatin1Char('D')), QStringLiteral("05/10/2008"));
        QVERIFY(!card.records[0].contains(QLatin1Char('C')));
        QCOMPARE(card.records[2].value(QLatin1Char('P')), QStringLiteral("elektrik"));
        QCOMPARE(card.records[2].value(QLatin1Char('C')), QStringLiteral("X"));
    }

    void writesPrivateFilesWhole()
    {
        TempFolders tmp;
        const QString path = tmp.root() + QStringLiteral("/table.csv");
        TempFolders::writeAll(path, "old");
        // The old file is readable by others; the write must still leave it owner-only.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        QString error;
        QVERIFY2(CsvWriter::writeTable(path, {QStringLiteral("a")}, {{QStringLiteral("1")}}, QLatin1Char(','), &error),
                 qPrintable(error));
        QCOMPARE(TempFolders::readAll(path), QByteArray("a\r\n1\r\n"));
        QCOMPARE(TempFolders::mode(path), 0600);

        // A full disk: the old file stays whole, and nothing is left beside it.
        AtRestWriter::setFaultHook(
            [](AtRestWriter::Step step, const QString&) { return step == AtRestWriter::Step::Write ? ENOSPC : 0; });
        const bool written =
            CsvWriter::writeTable(path, {QStringLiteral("b")}, {{QStringLiteral("2")}}, QLatin1Char(','), &error);
        AtRestWriter::setFaultHook({});
        QVERIFY(!written);
        QVERIFY2(error.contains(QStringLiteral("No space left on device")), qPrintable(error));
        QCOMPARE(TempFolders::readAll(path), QByteArray("a\r\n1\r\n"));
        // Hidden files are listed too, so no temporary file may be left beside the table.
        QCOMPARE(QDir(tmp.root()).entryList(QDir::Files | QDir::Hidden), QStringList({"table.csv"}));
    }

    void severalTablesGoIntoAFolder()
    {
        TempFolders tmp;
        const ExportSource source = sampleSource(kComma);
        Exporter::Request request;
        // For CSV, "all" gives three tables; cards are not among them, and asking for cards by
        // name gives nothing.
        request.tables = *Exporter::tablesNamed(QStringLiteral("all"), Exporter::Format::Csv);
        request.output = tmp.root() + QStringLiteral("/out");
        const Exporter::Result csv = Exporter::run(request, source);
        QVERIFY2(csv.ok, qPrintable(csv.error));
        QCOMPARE(QDir(request.output).entryList(QDir::Files),
                 QStringList({"installments.csv", "ledger.csv", "statements.csv"}));
        // The folder is created for the owner only, and each file written in it is owner-only too.
        QCOMPARE(TempFolders::mode(request.output), 0700);
        for (const QString& path : csv.written)
            QCOMPARE(TempFolders::mode(path), 0600);

        request.format = Exporter::Format::Qif;
        // For QIF, "all" gives the ledger and statements accounts only, with two notes, and
        // installments cannot be asked for.
        request.tables = *Exporter::tablesNamed(QStringLiteral("all"), Exporter::Format::Qif);
        const Exporter::Result qif = Exporter::run(request, source);
        QVERIFY2(qif.ok, qPrintable(qif.error));
        QCOMPARE(qif.written, QStringList({request.output + "/ledger.qif", request.output + "/statements.qif"}));
        QCOMPARE(qif.notes.size(), 2);
        QVERIFY(!Exporter::tablesNamed(QStringLiteral("installments"), Exporter::Format::Qif));
        QVERIFY(!Exporter::tablesNamed(QStringLiteral("cards"), Exporter::Format::Csv));

        // One table: the path is the file; a folder that is not there cannot take it.
        request.format = Exporter::Format::Csv;
        // With one table the output path names the file itself, so its folder must already exist.
        request.tables = {Exporter::Table::Statements};
        request.output = tmp.root() + QStringLiteral("/missing/statements.csv");
        const Exporter::Result failed = Exporter::run(request, source);
        QVERIFY(!failed.ok);
        // The missing folder shows up as the system's ENOENT text in the error.
        QVERIFY2(failed.error.contains(QStringLiteral("No such file or directory")), qPrintable(failed.error));
    }
};

// No widgets are used, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestExport)
#include "TestExport.moc"
