/*
 * Checks the three statement readers and the shared text helpers directly, with no window
 * involved. OFX samples are read from the samples folder and compared row by row. QIF and CSV
 * texts are built inline and first go through the format guess and the reader's own guess of date
 * order, decimal separator and columns; they are then read with that guess. A table of broken
 * inputs checks that every refusal carries its line both in errorLine and at the start of the
 * message, with no rows returned. Further cases cover ImportText::load's size and kind checks and
 * the cent arithmetic of the amount parser.
 */
#include "exchange/CsvReader.h"
#include "exchange/ImportText.h"
#include "exchange/OfxReader.h"
#include "exchange/QifReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Reads a sample from the folder given by KESENOT_IMPORT_SAMPLES; a file that cannot be opened
// yields an empty array, which ofxFromBanks checks before reading, so a missing sample fails there
// rather than as a parse error.
QByteArray sample(const QString& name)
{
    QFile file(QStringLiteral(KESENOT_IMPORT_SAMPLES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the expected row in ImportRow's initializer order: the line the reader reports, the date,
// the description and the signed amount in cents, e.g. -4550 for 45.50 going out.
ImportRow row(int line, const QDate& date, const QString& description, qint64 cents)
{
    return ImportRow{line, date, description, cents};
}

// The lines of a text joined the way the files end them.
QString lines(const QStringList& text)
{
    return text.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills a table, and the slot of
// the same name without the suffix runs once per table row, taking each column with QFETCH.
class TestImportReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both OFX versions go through libofx: the SGML statement starts with a byte-order mark, writes its amounts
    // with a decimal comma and has an empty memo; the XML card statement has one too.
    void ofxFromBanks_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<ImportRow>>("rows");
        // The line numbers are those the reader reports for each transaction of the sample;
        // "SALARY - December" shows the name and a non-empty memo joined with " - ", while
        // MARKET's empty memo adds nothing.
        QTest::newRow("1.x SGML") << "bank-sgml.ofx"
                                  << QList<ImportRow>{row(39, QDate(2026, 12, 3), "MARKET", -4550),
                                                      row(47, QDate(2026, 12, 4), "SALARY - December", 150000)};
        QTest::newRow("2.x XML") << "bank-xml.ofx"
                                 << QList<ImportRow>{row(21, QDate(2026, 11, 10), "BOOKSHOP", -1299),
                                                     row(29, QDate(2026, 11, 15), "FUEL STATION - Pump 4", -8000)};
    }
    void ofxFromBanks()
    {
        QFETCH(QString, file);
        QFETCH(QList<ImportRow>, rows);
        const QByteArray bytes = sample(file);
        QVERIFY(!bytes.isEmpty());
        // The format guess works on decoded text while OfxReader takes the raw bytes, so both
        // paths are checked on the same sample.
        QCOMPARE(ImportText::guessFormat(ImportText::decode(bytes)), ImportFormat::Ofx);
        const ImportRead read = OfxReader::read(bytes);
        // QVERIFY2 prints the reader's message when the read fails, so the log shows the parse
        // error and not only a false check.
        QVERIFY2(read.ok(), qPrintable(read.message()));
        QCOMPARE(read.rows, rows);
    }

    // The date forms Quicken, GnuCash and HomeBank write, each account type, T or U, and the guess of the date
    // order and the decimal separator from the records themselves.
    void qifAccounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QList<ImportRow>>("rows");
        // "'26" and "'25" are two-digit years after an apostrophe, and "1/ 5" pads the day with a
        // space; "12/31" fits only month first, since 31 cannot be a month, which overrides the
        // day-first fallback. "T-1,234.56" gives -123456 cents, and U stands in for T in the
        // second record (U20.00 gives 2000).
        QTest::newRow("Quicken bank, apostrophe years")
            << lines({"!Type:Bank", "D1/ 5'26", "T-1,234.56", "PRENT", "MJanuary", "^", "D12/31'25", "U20.00", "PGIFT",
                      "^"})
            << int(DateOrder::MonthDayYear) << "."
            << QList<ImportRow>{row(2, QDate(2026, 1, 5), "RENT - January", -123456),
                                row(7, QDate(2025, 12, 31), "GIFT", 2000)};
        // "25/12" can only be day first; with no P line the memo alone becomes the description,
        // and -7.50 gives -750.
        QTest::newRow("GnuCash cash, day first")
            << lines({"!Type:Cash", "D25/12/2026", "T-7.50", "MCoffee", "^"}) << int(DateOrder::DayMonthYear) << "."
            << QList<ImportRow>{row(2, QDate(2026, 12, 25), "Coffee", -750)};
        // A day of 13 rules out month first; "T-1.250,00" groups with a point and ends with a
        // comma decimal, and "T-9,9" has one decimal digit, giving -990 cents.
        QTest::newRow("HomeBank card, decimal comma")
            << lines({"!Type:CCard", "D13-11-26", "T-1.250,00", "PTV SHOP", "^", "D02-11-26", "T-9,9", "PBAKERY", "^"})
            << int(DateOrder::DayMonthYear) << ","
            << QList<ImportRow>{row(2, QDate(2026, 11, 13), "TV SHOP", -125000),
                                row(6, QDate(2026, 11, 2), "BAKERY", -990)};
        // Records under the later "!Type:Invst" header give no row and no failure, unlike a file
        // that starts with it (refused below); "T100" has no decimals, so 100 becomes 10000 cents.
        QTest::newRow("ISO dates, CR LF, a second account ignored")
            << QStringLiteral("!Type:Bank\r\nD2026-03-01\r\nT100\r\nPIN\r\n^\r\n!Type:Invst\r\nD2026-03-02\r\n")
            << int(DateOrder::YearMonthDay) << "." << QList<ImportRow>{row(2, QDate(2026, 3, 1), "IN", 10000)};
    }
    void qifAccounts()
    {
        QFETCH(QString, text);
        QFETCH(int, order);
        QFETCH(QString, decimal);
        QFETCH(QList<ImportRow>, rows);
        QCOMPARE(ImportText::guessFormat(text), ImportFormat::Qif);
        // Where the records fit both orders, the machine's counts; this machine puts the day first.
        const QifReader::Guess guess = QifReader::guess(text, {DateOrder::DayMonthYear, QLatin1Char('.')});
        QCOMPARE(int(guess.dateOrder), order);
        QCOMPARE(QString(guess.decimal), decimal);
        // The read uses the expected order and separator rather than the guess, so a wrong guess
        // fails only the two comparisons above; decimal.at(0) needs every row's decimal to be
        // non-empty.
        const ImportRead read = QifReader::read(text, {DateOrder(order), decimal.at(0)});
        QVERIFY2(read.ok(), qPrintable(read.message()));
        QCOMPARE(read.rows, rows);
    }

    // The delimiter, the decimal separator, the date order, the header and the columns are guessed from the content.
    void csvGuess_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<CsvReader::Layout>("layout");
        QTest::addColumn<ImportRow>("first");
        CsvReader::Layout l;
        // Fields in the order csvGuess compares them: delimiter, decimal, date order, header, then
        // the date, description, amount, in and out columns, with -1 for a column not used; the
        // balance column stays unused.
        l = {';', ',', DateOrder::DayMonthYear, true, 0, 1, 2, -1, -1};
        // "14.12" fits only day first, and "-45,50" beside "1.454,50" decides the comma.
        QTest::newRow("Turkish bank, semicolons, decimal comma")
            << lines({"Tarih;Açıklama;Tutar;Bakiye", "03.12.2026;MARKET ALIŞVERİŞİ;-45,50;1.454,50",
                      "14.12.2026;MAAŞ;1.500,00;2.954,50"})
            << l << row(2, QDate(2026, 12, 3), "MARKET ALIŞVERİŞİ", -4550);
        // "12/14" fits only month first; quotes keep the comma in "Grocery, Main St" and the
        // doubled quotes in the pay line, and the header puts Amount fourth, after Balance.
        l = {',', '.', DateOrder::MonthDayYear, true, 0, 1, 3, -1, -1};
        QTest::newRow("US spreadsheet, quoted fields, balance beside the amount")
            << lines({"Date,Description,Balance,Amount", "12/03/2026,\"Grocery, Main St\",\"1,454.50\",-45.50",
                      "12/14/2026,\"Pay \"\"December\"\"\",\"2,954.50\",\"1,500.00\""})
            << l << row(2, QDate(2026, 12, 3), "Grocery, Main St", -4550);
        l = {'\t', '.', DateOrder::YearMonthDay, false, 0, 2, -1, 4, 3};
        QTest::newRow("tabs, no header, debit and credit columns")
            << lines({"2026-12-03\tX1\tCard payment at shop\t45.50\t", "2026-12-04\tX2\tTransfer from savings\t\t200",
                      "2026-12-05\tX3\tPharmacy\t12.10\t"})
            << l << row(1, QDate(2026, 12, 3), "Card payment at shop", -4550);
        // Debit is the out column 2 and Credit the in column 3, so "500,00" under Debit gives
        // -50000; "15/02" decides day first.
        l = {';', ',', DateOrder::DayMonthYear, true, 0, 1, -1, 3, 2};
        QTest::newRow("in and out named by the header")
            << lines({"Date;Text;Debit;Credit", "01/02/2026;Rent;500,00;", "15/02/2026;Salary;;2000,00"}) << l
            << row(2, QDate(2026, 2, 1), "Rent", -50000);
        // "01/02" and "03/02" fit both orders, so the DayMonthYear of the machine layout passed in
        // csvGuess stands.
        l = {'|', '.', DateOrder::DayMonthYear, false, 1, 0, 2, -1, -1};
        QTest::newRow("bars, dates in the second column, the machine's order where dates fit both")
            << lines({"Bakery|01/02/2026|-3.20", "Cinema|03/02/2026|-9.00"}) << l
            << row(1, QDate(2026, 2, 1), "Bakery", -320);
    }
    void csvGuess()
    {
        QFETCH(QString, text);
        QFETCH(CsvReader::Layout, layout);
        QFETCH(ImportRow, first);
        QCOMPARE(ImportText::guessFormat(text), ImportFormat::Csv);
        // Only the decimal and date order of the machine layout are set; they are what the guess
        // falls back on, as the bar-separated row shows.
        CsvReader::Layout machine;
        machine.decimal = QLatin1Char('.');
        machine.dateOrder = DateOrder::DayMonthYear;
        const CsvReader::Layout guessed = CsvReader::guess(text, machine);
        QCOMPARE(QString(guessed.delimiter), QString(layout.delimiter));
        QCOMPARE(QString(guessed.decimal), QString(layout.decimal));
        QCOMPARE(int(guessed.dateOrder), int(layout.dateOrder));
        QCOMPARE(guessed.header, layout.header);
        QCOMPARE(guessed.dateColumn, layout.dateColumn);
        QCOMPARE(guessed.descriptionColumn, layout.descriptionColumn);
        QCOMPARE(guessed.amountColumn, layout.amountColumn);
        QCOMPARE(guessed.inColumn, layout.inColumn);
        QCOMPARE(guessed.outColumn, layout.outColumn);
        const ImportRead read = CsvReader::read(text, guessed);
        QVERIFY2(read.ok(), qPrintable(read.message()));
        QCOMPARE(read.rows.first(), first);
    }

    // A changed guess reads the file that way: the user's date order turns the day into the month.
    void csvReadsByTheChosenLayout()
    {
        // "01/02" fits both orders, so only the layout's date order decides which number is the
        // month.
        const QString text = lines({"01/02/2026;Rent;-500"});
        CsvReader::Layout layout{';', '.', DateOrder::MonthDayYear, false, 0, 1, 2, -1, -1};
        QCOMPARE(CsvReader::read(text, layout).rows.first().date, QDate(2026, 1, 2));
        layout.dateOrder = DateOrder::DayMonthYear;
        QCOMPARE(CsvReader::read(text, layout).rows.first().date, QDate(2026, 2, 1));
    }

    // Hostile or broken input is refused with a message naming the line; no row is given.
    void refusedNamingTheLine_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("why");
        const QByteArray ofxHead = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS>"
                                   "<BANKTRANLIST>\n";
        const QByteArray ofxTail = "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
        QTest::newRow("OFX: a CSV file") << int(ImportFormat::Ofx) << QByteArray("Date;Amount\n01.02.2026;5\n") << 1
                                         << "not an OFX file";
        QTest::newRow("OFX: no amount")
            << int(ImportFormat::Ofx)
            << ofxHead +
                   "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20261203<TRNAMT>-1.00<NAME>A</STMTTRN>\n"
                   "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20261204<NAME>B</STMTTRN>\n" +
                   ofxTail
            << 7 << "without an amount";
        QTest::newRow("OFX: 31 February")
            << int(ImportFormat::Ofx)
            << ofxHead + "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260231<TRNAMT>-1.00<NAME>A</STMTTRN>\n" + ofxTail << 6
            << "does not exist";
        QTest::newRow("OFX: cut short") << int(ImportFormat::Ofx) << ofxHead + "<STMTTRN><TRNTYPE>DEBIT\n"
                                        << 7 << "cut short";
        QTest::newRow("QIF: not QIF") << int(ImportFormat::Qif) << QByteArray("Date,Amount\n") << 1 << "not a QIF file";
        // An investment account as the first header is refused at that header line, while the ISO
        // row above skips one that follows a bank account.
        QTest::newRow("QIF: investment account")
            << int(ImportFormat::Qif) << QByteArray("!Type:Invst\nD1/1/26\n") << 1 << "Invst";
        QTest::newRow("QIF: no amount") << int(ImportFormat::Qif)
                                        << QByteArray("!Type:Bank\nD01/05/2026\nT1\n^\nD01/06/2026\nPX\n^\n") << 5
                                        << "without an amount";
        // The reader is given MonthDayYear below, so "02/31" is month 2, day 31.
        QTest::newRow("QIF: 31/02") << int(ImportFormat::Qif) << QByteArray("!Type:Bank\nD02/31/2026\nT1\n^\n") << 2
                                    << "does not exist";
        QTest::newRow("QIF: last record cut short")
            << int(ImportFormat::Qif) << QByteArray("!Type:Bank\nD01/05/2026\nT1\n") << 2 << "cut short";
        QTest::newRow("CSV: unterminated quote")
            << int(ImportFormat::Csv) << QByteArray("03.12.2026;A;-1,00\n04.12.2026;\"B;-2,00\n05.12.2026;C;-3,00\n")
            << 2 << "never closed";
        QTest::newRow("CSV: row without an amount")
            << int(ImportFormat::Csv) << QByteArray("03.12.2026;A;-1,00\n04.12.2026;B;\n05.12.2026;C;-3,00\n") << 2
            << "without an amount";
        QTest::newRow("CSV: 31/02") << int(ImportFormat::Csv) << QByteArray("03.12.2026;A;-1,00\n31.02.2026;B;-2,00\n")
                                    << 2 << "does not exist";
        QTest::newRow("CSV: an amount of letters")
            << int(ImportFormat::Csv) << QByteArray("03.12.2026;A;-1,00\n04.12.2026;B;twelve\n") << 2 << "not a number";
        QTest::newRow("binary garbage") << int(ImportFormat::Csv)
                                        << QByteArray("date;x;1\n\x7f"
                                                      "ELF\x02\x01\x01\x00\x00\x00",
                                                      19)
                                        << 2 << "binary";
    }
    void refusedNamingTheLine()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QString, why);
        ImportRead read;
        // refuseBinary looks at the raw bytes before any reader is chosen, so binary input is
        // refused whatever the format column says; it returns an optional ImportRead.
        if (const auto binary = ImportText::refuseBinary(bytes)) {
            read = *binary;
        } else {
            const QString text = ImportText::decode(bytes);
            // QIF and CSV get fixed settings matching the rows' data rather than guesses, so every
            // refusal comes from the reader itself.
            switch (ImportFormat(format)) {
            case ImportFormat::Ofx:
                read = OfxReader::read(bytes);
                break;
            case ImportFormat::Qif:
                read = QifReader::read(text, {DateOrder::MonthDayYear, QLatin1Char('.')});
                break;
            case ImportFormat::Csv:
                read = CsvReader::read(text, {';', ',', DateOrder::DayMonthYear, false, 0, 1, 2, -1, -1});
                break;
            }
        }
        QVERIFY(!read.ok());
        QVERIFY(read.rows.isEmpty());
        QCOMPARE(read.errorLine, line);
        // The message must begin with "Line N: " for the same N as errorLine and then contain the
        // row's reason text.
        QVERIFY2(read.message().startsWith(QStringLiteral("Line %1: ").arg(line)), qPrintable(read.message()));
        QVERIFY2(read.message().contains(why), qPrintable(read.message()));
    }

    // A file over the bound is refused from its size, before it is read: a sparse file of 100 MB takes no room.
    void oversizedFileIsNotRead()
    {
        // QTemporaryDir removes the folder and the file when it goes out of scope.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.csv"));
        const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY, 0600);
        QVERIFY(fd >= 0);
        // 100 * 1024 * 1024 is 104,857,600 bytes, well above the 8 MiB, 8,388,608 bytes, the
        // message names.
        QCOMPARE(::ftruncate(fd, 100LL * 1024 * 1024), 0);
        ::close(fd);
        QString error;
        QVERIFY(!ImportText::load(path, &error));
        QVERIFY2(error.contains(QLatin1String("larger than 8 MiB")), qPrintable(error));
        // A directory is refused with its own message, so load checks the kind of file as well as
        // its size.
        QVERIFY(!ImportText::load(dir.path(), &error));
        QVERIFY(error.contains(QLatin1String("not a plain file")));
    }

    // Amounts as banks write them, read to the cent; a third decimal is refused rather than rounded.
    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<bool>("readable");
        // One decimal digit is read as tenths: "12.5" gives 1250.
        QTest::newRow("plain") << "12.5"
                               << "." << qint64(1250) << true;
        // With a comma decimal the point groups thousands: "-1.234,56" gives -123456.
        QTest::newRow("grouped comma machine") << "-1.234,56"
                                               << "," << qint64(-123456) << true;
        // Parentheses make the amount negative and the currency sign is dropped: 45.00 gives
        // -4500.
        QTest::newRow("parentheses and currency") << "($45.00)"
                                                  << "." << qint64(-4500) << true;
        // A minus after the number and a currency text after that still give -4500.
        QTest::newRow("trailing minus, TL") << "45,00- TL"
                                            << "," << qint64(-4500) << true;
        // With a point decimal "1.234" has three decimals, so it is refused rather than read as
        // 1.23 or as a grouped 1234.
        QTest::newRow("three decimals") << "1.234"
                                        << "." << qint64(0) << false;
        // Groups of two digits and then one do not fit thousands grouping, so the amount is
        // refused.
        QTest::newRow("bad groups") << "1,23,4"
                                    << "." << qint64(0) << false;
        QTest::newRow("empty") << ""
                               << "." << qint64(0) << false;
    }
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(QString, decimal);
        QFETCH(qint64, cents);
        QFETCH(bool, readable);
        // readAmount returns an optional cent count; an empty optional means the text was refused.
        const auto read = ImportText::readAmount(text, decimal.at(0));
        QCOMPARE(read.has_value(), readable);
        // The value is compared only when readable, since dereferencing an empty optional is
        // undefined.
        if (readable)
            QCOMPARE(*read, cents);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, which is enough because no widget is
// created.
QTEST_GUILESS_MAIN(TestImportReaders)
#include "TestImportReaders.moc"
