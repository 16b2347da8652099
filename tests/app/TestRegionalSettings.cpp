/*
 * Tests how the stored regional settings are checked and how a data set is converted when the
 * machine's decimal separator or date order differs from them. The settings file is two CR LF
 * lines: the decimal separator, then a date-order text. RegionalConversion::check compares that
 * file with the machine's RegionalRules and reports a status and whether a conversion is needed.
 * RegionalConversion::convert then rewrites the five scrambled at-rest files through the working
 * copies: amounts get the new separator and installment dates are swapped, while every other line
 * is kept. Fixture builds a set written on a comma, day-first machine, and convertFor runs check
 * first and convert only when something differs.
 */
#include "app/RegionalSettings.h"
#include "platform/CodePage.h"
#include "store/LineFile.h"
#include "store/Scrambler.h"
#include "store/WorkingCopies.h"
#include "support/TempFolders.h"

#include <QDir>
#include <QFile>
#include <QTest>

using Lines = QList<QByteArray>;

namespace {

// Each RegionalRules takes a decimal separator, a day-first flag and a short date format; the
// names give the first two, and the format gives the date separator that dateSeparatorOfTheMachine
// reads.
const RegionalRules commaDayFirst(',', true, QStringLiteral("dd.MM.yyyy"));
const RegionalRules pointMonthFirst('.', false, QStringLiteral("M/d/yyyy"));
const RegionalRules pointDayFirst('.', true, QStringLiteral("dd/MM/yyyy"));
const RegionalRules commaMonthFirst(',', false, QStringLiteral("M/d/yyyy"));

// One month block: marker, then 31 daySlots of incoming description/amount, outgoing description/amount.
Lines monthBlock(const QByteArray& marker, const QList<Lines>& daySlots)
{
    // A block is always 1 + 31 × 4 = 125 lines, so later blocks and their amounts sit at fixed
    // positions.
    Lines block{marker};
    for (int d = 0; d < 31; ++d) {
        // Days past the given slots are filled with four empty lines.
        const Lines slot = d < daySlots.size() ? daySlots[d] : Lines{"", "", "", ""};
        block += slot;
    }
    return block;
}

// A set written on a comma, day-first machine; the password holds a comma that must survive.
struct Fixture
{
    // Members are built in declaration order, and each later one takes the earlier ones, so this
    // order must stay.
    TempFolders tmp;
    DataFileSet set{tmp.places()};
    AtRestForm form{set};
    WorkingCopies copies{set, form};
    // The lines as written, kept so that tests can compare converted files against them.
    Lines data, taksit, odenecek, odenen, kart;

    Fixture()
    {
        data = Lines{"pass,word"} +
               monthBlock("TARIH20083", {{"bread, milk", "12,50", "TARIH20084", "1,5"}, {"", "", "rent", "500"}});
        // Installment records are four lines: description, date with a trailing blank, amount and
        // count; the trailing blank is what lets swapDate treat the line as a date.
        taksit = {"pass,word", "tv, big", "15.03.2008 ", "1500,50", "12", "fridge", "5.3.2008 ", "999", "3"};
        odenecek = {"pass,word", "shoes, red", "12,34", "bag", "7"};
        // A description ending in a comma must not be taken for an amount.
        odenen = {"pass,word", "fuel,", "45,10"};
        // bothChanged expects the card file back unchanged, even though this line holds a comma.
        kart = {"pass,word", "card, gold", "1234,5678"};
        const QList<Lines> all = {data, taksit, odenecek, odenen, kart};
        // all is listed in the same order as DataFileSet::files(), so index i pairs each file with
        // its own lines.
        for (int i = 0; i < DataFileSet::kCount; ++i)
            TempFolders::writeScrambled(set.atRestPath(DataFileSet::files()[i]), all[i]);
        // The stored settings match commaDayFirst, so checking against that rule set needs no
        // conversion.
        writeSettings(",", "gg/aa/yyyy");
    }

    void writeSettings(const QByteArray& separator, const QByteArray& order)
    {
        TempFolders::writeAll(tmp.places().dataPath(QStringLiteral("AYIRAC.MDF")), separator + "\r\n" + order + "\r\n");
    }

    Lines atRest(DataFile f) const { return TempFolders::unscrambledLines(set.atRestPath(f)); }
    QByteArray settings() const { return TempFolders::readAll(tmp.places().dataPath(QStringLiteral("AYIRAC.MDF"))); }

    // Returns false on any status other than Ok, true without touching files when nothing differs,
    // and otherwise the result of convert; the error text is dropped.
    bool convertFor(const RegionalRules& rules, QChar dateSeparator)
    {
        const RegionalConversion::Check check = RegionalConversion::check(tmp.places(), rules);
        if (check.status != RegionalConversion::Status::Ok)
            return false;
        if (!check.needsConversion())
            return true;
        QString error;
        return RegionalConversion::convert(copies, check, dateSeparator, &error);
    }
};

} // namespace

class TestRegionalSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkOfTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("content"); // "-" for no file
        QTest::addColumn<int>("status");
        QTest::newRow("missing") << QByteArray("-") << int(RegionalConversion::Status::Missing);
        QTest::newRow("empty") << QByteArray() << int(RegionalConversion::Status::Corrupted);
        // A single line lacks the date-order line, so it is not Ok.
        QTest::newRow("one line") << QByteArray(",\r\n") << int(RegionalConversion::Status::Corrupted);
        // A damaged line is never read as a change of the machine's rules.
        QTest::newRow("bad stored separator")
            << QByteArray(";\r\ngg/aa/yyyy\r\n") << int(RegionalConversion::Status::Corrupted);
        QTest::newRow("damaged date order")
            << QByteArray(",\r\ngg/aa/yyyX\r\n") << int(RegionalConversion::Status::Corrupted);
        QTest::newRow("empty date order") << QByteArray(",\r\n\r\n") << int(RegionalConversion::Status::Corrupted);
        // A missing final line end and lines after the second are still Ok, so only the first two
        // lines are read.
        QTest::newRow("two lines") << QByteArray(",\r\ngg/aa/yyyy\r\n") << int(RegionalConversion::Status::Ok);
        QTest::newRow("no final line end") << QByteArray(",\r\ngg/aa/yyyy") << int(RegionalConversion::Status::Ok);
        QTest::newRow("extra lines") << QByteArray(",\r\ngg/aa/yyyy\r\nmore\r\n")
                                     << int(RegionalConversion::Status::Ok);
    }
    // The "-" row writes no file, which gives the Missing status.
    void checkOfTheSettingsFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, status);
        TempFolders tmp;
        if (content != "-")
            TempFolders::writeAll(tmp.places().dataPath(QStringLiteral("AYIRAC.MDF")), content);
        // Every Ok row stores a comma and day-first order, the same as commaDayFirst, so it must
        // read as "TUR" and need no conversion.
        const auto check = RegionalConversion::check(tmp.places(), commaDayFirst);
        QCOMPARE(int(check.status), status);
        if (check.status == RegionalConversion::Status::Ok) {
            QCOMPARE(check.dateOrder, QStringLiteral("TUR"));
            QVERIFY(!check.needsConversion());
        }
    }

    // The messages are compared character for character, trailing dots and blanks included.
    void messagesAreExact()
    {
        QCOMPARE(RegionalSettings::message(RegionalConversion::Status::Missing),
                 QStringLiteral("AYIRAC.MDF file not found..."));
        QCOMPARE(RegionalSettings::message(RegionalConversion::Status::Corrupted),
                 QStringLiteral("AYIRAC.MDF File is corrunpted ....."));
        QCOMPARE(RegionalSettings::message(RegionalConversion::Status::BadSeparator),
                 QStringLiteral("System decimal separator must be . or ,   "));
    }

    // The stored file is valid, so BadSeparator comes from the machine's decimal mark, which is
    // neither '.' nor ','.
    void machineWithAnotherDecimalMarkIsRefused()
    {
        TempFolders tmp;
        TempFolders::writeAll(tmp.places().dataPath(QStringLiteral("AYIRAC.MDF")), ",\r\ngg/aa/yyyy\r\n");
        const auto check =
            RegionalConversion::check(tmp.places(), RegionalRules(QChar(0x066B), true, QStringLiteral("d.M.yyyy")));
        QCOMPARE(check.status, RegionalConversion::Status::BadSeparator);
    }

    // dateOrderText is the form written into the settings file; dateOrder is the short code kept
    // in the program's state.
    void dateOrderAndTARIHCI()
    {
        QCOMPARE(RegionalConversion::dateOrderText(true), QStringLiteral("gg/aa/yyyy"));
        QCOMPARE(RegionalConversion::dateOrderText(false), QStringLiteral("aa/gg/yyyy"));
        QCOMPARE(RegionalConversion::dateOrder(true), QStringLiteral("TUR"));
        QCOMPARE(RegionalConversion::dateOrder(false), QStringLiteral("ENG"));
    }

    // The first two fields are swapped and joined with the given separator, and digits are kept as
    // they are; a line is changed only when it has a four-digit year followed by a blank, and is
    // otherwise returned as it was.
    void swapDate_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("swapped");
        QTest::newRow("day first to month first") << "15.03.2008 " << QChar('/') << "03/15/2008 ";
        QTest::newRow("month first to day first") << "3/15/2008 " << QChar('.') << "15.3.2008 ";
        QTest::newRow("no zeros added") << "5.3.2008 " << QChar('/') << "3/5/2008 ";
        QTest::newRow("same separator") << "15/03/2008 " << QChar('/') << "03/15/2008 ";
        QTest::newRow("no blank after the year: kept") << "15.03.2008" << QChar('/') << "15.03.2008";
        QTest::newRow("two-digit year: kept") << "15.03.08 " << QChar('/') << "15.03.08 ";
        QTest::newRow("year first: kept") << "2008-03-15 " << QChar('/') << "2008-03-15 ";
        QTest::newRow("not a date: kept") << "soon " << QChar('/') << "soon ";
        QTest::newRow("empty: kept") << "" << QChar('/') << "";
    }
    void swapDate()
    {
        QFETCH(QString, line);
        QFETCH(QChar, separator);
        QFETCH(QString, swapped);
        QCOMPARE(RegionalConversion::swapDate(line, separator), swapped);
    }

    // The separator is the one the rules' short date format puts between its fields, whichever
    // field comes first.
    void dateSeparatorOfTheMachine()
    {
        const QDate today(2026, 12, 12);
        QCOMPARE(RegionalConversion::dateSeparator(commaDayFirst, today), QChar('.'));
        QCOMPARE(RegionalConversion::dateSeparator(pointMonthFirst, today), QChar('/'));
        QCOMPARE(RegionalConversion::dateSeparator(RegionalRules('.', false, QStringLiteral("yyyy-MM-dd")), today),
                 QChar('-'));
    }

    void bothChanged()
    {
        Fixture fx;
        // The date separator '/' is the one the month-first format uses.
        QVERIFY(fx.convertFor(pointMonthFirst, '/'));
        // The settings file is rewritten with the machine's separator and the month-first order
        // text.
        QCOMPARE(fx.settings(), QByteArray(".\r\naa/gg/yyyy\r\n"));

        // Amounts change; descriptions, markers and password lines are kept as typed.
        Lines data = fx.data;
        // Indexes 3 and 5 are day 1's incoming and outgoing amounts; day 2's "500" has no
        // separator, so it is unchanged.
        data[3] = "12.50";
        data[5] = "1.5";
        QCOMPARE(fx.atRest(DataFile::DATA), data);
        QCOMPARE(fx.atRest(DataFile::TAKSIT),
                 (Lines{"pass,word", "tv, big", "03/15/2008 ", "1500.50", "12", "fridge", "3/5/2008 ", "999", "3"}));
        QCOMPARE(fx.atRest(DataFile::EKSTREODENECEK), (Lines{"pass,word", "shoes, red", "12.34", "bag", "7"}));
        QCOMPARE(fx.atRest(DataFile::EKSTREODENEN), (Lines{"pass,word", "fuel,", "45.10"}));
        // The card file is left byte for byte as it was.
        QCOMPARE(fx.atRest(DataFile::KART), fx.kart);

        // A second start on the same machine changes nothing.
        const auto check = RegionalConversion::check(fx.tmp.places(), pointMonthFirst);
        QCOMPARE(check.status, RegionalConversion::Status::Ok);
        QVERIFY(!check.needsConversion());
    }

    void onlySeparatorChanged()
    {
        Fixture fx;
        // Only the separator differs, so dates keep their dots even though '/' is passed as the
        // date separator.
        QVERIFY(fx.convertFor(pointDayFirst, '/'));
        QCOMPARE(fx.settings(), QByteArray(".\r\ngg/aa/yyyy\r\n"));
        const Lines taksit = fx.atRest(DataFile::TAKSIT);
        QCOMPARE(taksit[2], QByteArray("15.03.2008 "));
        QCOMPARE(taksit[3], QByteArray("1500.50"));
        QCOMPARE(taksit[6], QByteArray("5.3.2008 "));
    }

    void onlyDateOrderChanged()
    {
        Fixture fx;
        // Only the order differs, so amounts keep their commas, and the ledger and statement files
        // stay exactly as written.
        QVERIFY(fx.convertFor(commaMonthFirst, '/'));
        QCOMPARE(fx.settings(), QByteArray(",\r\naa/gg/yyyy\r\n"));
        QCOMPARE(fx.atRest(DataFile::DATA), fx.data);
        QCOMPARE(fx.atRest(DataFile::EKSTREODENECEK), fx.odenecek);
        const Lines taksit = fx.atRest(DataFile::TAKSIT);
        QCOMPARE(taksit[2], QByteArray("03/15/2008 "));
        QCOMPARE(taksit[3], QByteArray("1500,50"));
        QCOMPARE(taksit[6], QByteArray("3/5/2008 "));
    }

    void ledgerEndingInsideABlockIsConvertedByPosition()
    {
        Fixture fx;
        // Two blocks, the second cut short after day 1's incoming amount.
        Lines data = Lines{"pw"} + monthBlock("TARIH20083", {{"a,b", "1,5", "TARIH20084", "2,25"}}) +
                     Lines{"TARIH20084", "c,d", "3,75"};
        TempFolders::writeScrambled(fx.set.atRestPath(DataFile::DATA), data);
        QVERIFY(fx.convertFor(pointDayFirst, '/'));
        Lines expected = data;
        expected[3] = "1.5";
        expected[5] = "2.25";
        expected[128] = "3.75";
        QCOMPARE(fx.atRest(DataFile::DATA), expected);
    }

    // Each converted file is, byte for byte, its lines converted one by one and joined with CR LF, whatever line
    // ends it came with: amounts with every separator changed, dates swapped, everything else as it was.
    void convertedFilesAreTheirLinesConvertedOneByOne()
    {
        Fixture fx;
        // Bare LF and lone CR line ends, and no line end after the last line.
        const QByteArray taksit = Scrambler::scramble("pass,word") + "\n" + Scrambler::scramble("a,b") + "\r" +
                                  Scrambler::scramble("15.03.2008 ") + "\r\n" + Scrambler::scramble("1,234,50") + "\n" +
                                  Scrambler::scramble("12") + "\n" + Scrambler::scramble("x") + "\n" +
                                  Scrambler::scramble("no date") + "\n" + Scrambler::scramble(",5") + "\n" +
                                  Scrambler::scramble("3");
        TempFolders::writeAll(fx.set.atRestPath(DataFile::TAKSIT), taksit);
        // A separator at the end of an amount changes too, and the trailing blank line is kept as
        // an empty last line.
        const QByteArray odenen = Scrambler::scramble("pass,word") + "\r\n" + Scrambler::scramble("fuel,") + "\r\n" +
                                  Scrambler::scramble("45,10,") + "\r\n\r\n";
        TempFolders::writeAll(fx.set.atRestPath(DataFile::EKSTREODENEN), odenen);
        QVERIFY(fx.convertFor(pointMonthFirst, '/'));
        // Builds the expected bytes: each expected line scrambled on its own, joined by
        // LineFile::joinLines.
        const auto scrambledLines = [](const Lines& lines) {
            Lines out;
            for (const QByteArray& line : lines)
                out.append(Scrambler::scramble(line));
            return LineFile::joinLines(out);
        };
        QCOMPARE(TempFolders::readAll(fx.set.atRestPath(DataFile::TAKSIT)),
                 scrambledLines({"pass,word", "a,b", "03/15/2008 ", "1.234.50", "12", "x", "no date", ".5", "3"}));
        QCOMPARE(TempFolders::readAll(fx.set.atRestPath(DataFile::EKSTREODENEN)),
                 scrambledLines({"pass,word", "fuel,", "45.10.", ""}));
    }

    // The separator of files carried without their settings is told from their amounts exactly as the machine's
    // rules read each of them: an amount that reads with "." and not with "," counts for ".", and the other way.
    void carriedSeparatorReadsAmountsAsTheRulesDo_data()
    {
        QTest::addColumn<QByteArray>("amount");
        // The 400-digit and 400-zero rows test numbers past what the rules can read, and the
        // 299-digit row one just short of that.
        const QByteArray manyDigits(400, '7');
        QTest::newRow("comma") << QByteArray("12,50");
        QTest::newRow("point") << QByteArray("12.50");
        QTest::newRow("both") << QByteArray("1,234.5");
        QTest::newRow("two commas") << QByteArray("1,234,5");
        QTest::newRow("no separator") << QByteArray("12");
        QTest::newRow("blanks around") << QByteArray(" \t7,5\x0b ");
        QTest::newRow("signs") << QByteArray("-,5");
        QTest::newRow("plus and point at the end") << QByteArray("+3.");
        QTest::newRow("sign inside") << QByteArray("3-.5");
        QTest::newRow("separator alone") << QByteArray(".");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("exponent") << QByteArray("1e5");
        QTest::newRow("letters") << QByteArray("12,5 TL");
        QTest::newRow("no-break space") << QByteArray("4,5\xa0");
        QTest::newRow("code page letter") << QByteArray("\xfd"
                                                        "4.5");
        QTest::newRow("too large a number") << manyDigits + ".5";
        QTest::newRow("too small a number") << "0," + QByteArray(400, '0') + "1";
        QTest::newRow("long but fine") << QByteArray(299, '1') + ",";
    }
    void carriedSeparatorReadsAmountsAsTheRulesDo()
    {
        QFETCH(QByteArray, amount);
        Fixture fx;
        // Only one working copy holds an amount, as its third line after a password and a
        // description line.
        TempFolders::writeAll(fx.set.workingPath(DataFile::EKSTREODENECEK), "pw\r\nline\r\n" + amount + "\r\n");
        const QString text = CodePage::decode(amount);
        // The expected answer comes from the rules' own readNumber, so every row stays right
        // without a hard-coded result: only one separator reading the amount decides it, and two
        // or none decide nothing.
        const bool asPoint = RegionalRules('.', true, QStringLiteral("d.M.yyyy")).readNumber(text).has_value();
        const bool asComma = RegionalRules(',', true, QStringLiteral("d.M.yyyy")).readNumber(text).has_value();
        const std::optional<QString> expected = asPoint && !asComma   ? std::optional<QString>(QStringLiteral("."))
                                                : asComma && !asPoint ? std::optional<QString>(QStringLiteral(","))
                                                                      : std::nullopt;
        QCOMPARE(RegionalConversion::carriedSeparator(fx.copies, QStringLiteral("x")), expected);
    }

    // A failed conversion leaves both the settings and the data files untouched, even DATA, which
    // comes before the broken file in set order.
    void failedConversionChangesNothing()
    {
        Fixture fx;
        const QByteArray settingsBefore = fx.settings();
        const QByteArray dataBefore = TempFolders::readAll(fx.set.atRestPath(DataFile::DATA));
        // A folder in place of one at-rest file: the conversion cannot read it and stops.
        QFile::remove(fx.set.atRestPath(DataFile::EKSTREODENEN));
        QDir().mkdir(fx.set.atRestPath(DataFile::EKSTREODENEN));
        QVERIFY(!fx.convertFor(pointMonthFirst, '/'));
        QCOMPARE(fx.settings(), settingsBefore);
        QCOMPARE(TempFolders::readAll(fx.set.atRestPath(DataFile::DATA)), dataBefore);
    }

    void settingsForANewSet()
    {
        TempFolders tmp;
        // A new set gets the machine's separator and order text, and no AKTARMA item is made; a
        // null error pointer is accepted.
        QVERIFY(RegionalConversion::writeForMachine(tmp.places(), commaMonthFirst, nullptr));
        QCOMPARE(TempFolders::readAll(tmp.places().dataPath(QStringLiteral("AYIRAC.MDF"))),
                 QByteArray(",\r\naa/gg/yyyy\r\n"));
        QVERIFY(!QFile::exists(tmp.places().dataPath(QStringLiteral("AKTARMA"))));
    }
};

// Runs without a GUI, since only files and plain values are checked.
QTEST_GUILESS_MAIN(TestRegionalSettings)
#include "TestRegionalSettings.moc"
