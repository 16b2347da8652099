/*
 * Checks LedgerFile's month blocks, both on lists of record lines and on whole file content. A
 * block is a marker line such as TARIH20083 followed by kDays days of four lines each: incoming
 * description, incoming amount, outgoing description and outgoing amount. The counts here make
 * kDays 31, so a block is 125 lines. The line-level calls take the records without the password
 * line, while the Content calls take the whole file bytes including it, and
 * wholeContentGivesWhatLinesGive checks that the two agree.
 */
#include "ledger/LedgerFile.h"
#include "platform/CodePage.h"
#include "store/LineFile.h"

#include <QTest>

namespace {

// Comma as the decimal separator with day-first dates, used by every read and number check here.
const RegionalRules comma(',', true, QStringLiteral("dd.MM.yyyy"));

// The file works on bytes; the cases read better as text.
QList<QByteArray> bytes(const QStringList& lines)
{
    return CodePage::encodeLines(lines);
}

QStringList text(const QList<QByteArray>& lines)
{
    return CodePage::decodeLines(lines);
}

// The marker, then the given days, then empty four-line days up to kDays.
QStringList block(const QString& marker, const QList<QStringList>& days = {})
{
    QStringList lines{marker};
    for (int d = 0; d < LedgerFile::kDays; ++d)
        lines += d < days.size() ? days[d] : QStringList{QString(), QString(), QString(), QString()};
    return lines;
}

// day is 1-based, so day 31 goes to index 30.
MonthSlots slotsWith(int day, const DaySlot& slot)
{
    MonthSlots slots;
    slots[day - 1] = slot;
    return slots;
}

} // namespace

class TestLedgerFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void markersAndRecordedMonths_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("entry");
        // The marker is TARIH followed by the year and the month with no zero padding, so March
        // 2008 is TARIH20083 and December is TARIH200812.
        QTest::newRow("March 2008") << 2008 << 3 << "TARIH20083"
                                    << "2008 .YEAR 3. MONTH";
        QTest::newRow("December 2008") << 2008 << 12 << "TARIH200812"
                                       << "2008 .YEAR 12. MONTH";
        QTest::newRow("year 1753") << 1753 << 1 << "TARIH17531"
                                   << "1753 .YEAR 1. MONTH";
    }
    void markersAndRecordedMonths()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, marker);
        QFETCH(QString, entry);
        QCOMPARE(LedgerFile::marker(year, month), marker);
        QCOMPARE(LedgerFile::recordedMonthEntry(marker), entry);
        // Parsing the entry text must give back the same year and month.
        const auto parsed = LedgerFile::parseRecordedMonthEntry(entry);
        QVERIFY(parsed);
        QCOMPARE(parsed->first, year);
        QCOMPARE(parsed->second, month);
    }

    void firstSaveIntoAnEmptyFile()
    {
        // An empty file gets one new block: the marker, day 1's four lines, then 30 empty days.
        const QStringList saved = text(LedgerFile::save(bytes({}), QStringLiteral("TARIH20083"),
                                                        slotsWith(1, {"salary", "100", "bread", "2,50"})));
        QCOMPARE(saved.size(), 125); // 126 lines with the password line
        QCOMPARE(saved.mid(0, 5), (QStringList{"TARIH20083", "salary", "100", "bread", "2,50"}));
        for (int i = 5; i < saved.size(); ++i)
            QVERIFY(saved[i].isEmpty());
    }

    void savingAKnownMonthKeepsEveryOtherLine()
    {
        const QStringList records = block("TARIH20082", {{"a", "1", "b", "2"}}) + block("TARIH20083") +
                                    block("TARIH20084", {{"c", "3", "d", "4"}});
        const QStringList saved =
            text(LedgerFile::save(bytes(records), QStringLiteral("TARIH20083"), slotsWith(31, {"x", "5", "", ""})));
        QCOMPARE(saved.size(), records.size());
        QCOMPARE(saved.mid(0, 125), records.mid(0, 125));
        QCOMPARE(saved.mid(250), records.mid(250));
        QCOMPARE(saved[125], QStringLiteral("TARIH20083"));
        // Day 31 starts at offset 1 + 30 × 4 = 121 inside the block.
        QCOMPARE(saved.mid(125 + 121, 4), (QStringList{"x", "5", "", ""}));
    }

    void descriptionThatReadsLikeAMarkerStaysADescription()
    {
        // March's day 1 holds descriptions that read like markers, but only a line at a block
        // start counts as one, so April is not found.
        const QStringList records = block("TARIH20083", {{"TARIH20084", "1", "TARIH20083", "2"}});
        const LedgerFile::Month april = LedgerFile::read(bytes(records), QStringLiteral("TARIH20084"), comma);
        QCOMPARE(april.recordedMonths, QStringList{"2008 .YEAR 3. MONTH"});
        QVERIFY(!april.slots);
        // Saving a month that has no block appends a new block after the existing ones.
        const QStringList saved = text(LedgerFile::save(bytes(records), QStringLiteral("TARIH20084"), MonthSlots{}));
        QCOMPARE(saved.mid(0, 125), records); // a new block at the end, the old one untouched
        QCOMPARE(saved[125], QStringLiteral("TARIH20084"));
        const LedgerFile::Month march = LedgerFile::read(bytes(saved), QStringLiteral("TARIH20083"), comma);
        QCOMPARE((*march.slots)[0].inDescription, QStringLiteral("TARIH20084"));
    }

    void totalsSkipEmptyAndCountOddAmountsAsZero()
    {
        // Incoming is 100 + 0,50 = 100.5 and outgoing is 30,25 + 5 = 35.25. "5," counts as 5, a
        // lone "," as 0, and empty days add nothing.
        const QStringList records =
            block("TARIH20083", {{"a", "100", "b", "30,25"}, {"c", "0,50", "", ""}, {"d", ",", "e", "5,"}});
        const LedgerFile::Month m = LedgerFile::read(bytes(records), QStringLiteral("TARIH20083"), comma);
        QCOMPARE(m.incoming, 100.5);
        QCOMPARE(m.outgoing, 35.25);
        // numberText drops the trailing zero, so 100.5 is shown as 100,5.
        QCOMPARE(comma.numberText(m.incoming), QStringLiteral("100,5"));
        QCOMPARE(comma.numberText(m.incoming - 30.25), QStringLiteral("70,25"));
    }

    void fileEndingInsideABlock()
    {
        // The second block stops after day 1's incoming amount.
        const QStringList records = block("TARIH20083") + QStringList{"TARIH20084", "rent", "500"};
        const LedgerFile::Month april = LedgerFile::read(bytes(records), QStringLiteral("TARIH20084"), comma);
        // Both markers are recorded, and the cut day 1 is still read.
        QCOMPARE(april.recordedMonths.size(), 2);
        QCOMPARE((*april.slots)[0].inDescription, QStringLiteral("rent"));
        QCOMPARE((*april.slots)[0].inAmount, QStringLiteral("500"));
        QCOMPARE(april.incoming, 500.0);

        // Saving another month completes the cut block before the new one follows it.
        const QStringList saved = text(LedgerFile::save(bytes(records), QStringLiteral("TARIH20085"), MonthSlots{}));
        // March takes 125 lines and April is padded to 125, so May's marker lands at 250.
        QCOMPARE(saved.size(), 3 * 125);
        QCOMPARE(saved[250], QStringLiteral("TARIH20085"));
        QCOMPARE(LedgerFile::read(bytes(saved), QStringLiteral("TARIH20085"), comma).recordedMonths.size(), 3);
    }

    void wholeContentGivesWhatLinesGive_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Each case is whole file bytes: a password line "pw", then blocks joined by LineFile. The
        // cut, lone-LF and no-final-line-end cases test how the Content calls split lines.
        const QByteArray two = LineFile::joinLines(bytes(QStringList{"pw"} + block("TARIH20082", {{"a", "1", "", ""}}) +
                                                         block("TARIH20083", {{"TARIH20084", "2,50", "b", "3"}})));
        QTest::newRow("password line only") << QByteArray("pw\r\n");
        QTest::newRow("two months") << two;
        QTest::newRow("cut short") << two.left(two.size() - 40);
        QTest::newRow("lone line ends") << QByteArray(two).replace("\r\n", "\n");
        QTest::newRow("no final line end") << two.left(two.size() - 2);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("two blocks for one month") << LineFile::joinLines(
            bytes(QStringList{"pw"} + block("TARIH20083", {{"first", "1", "", ""}}) +
                  block("TARIH20082", {{"", "", "x", "2"}}) + block("TARIH20083", {{"second", "5", "", ""}})));
        QTest::newRow("months of two years")
            << LineFile::joinLines(bytes(QStringList{"pw"} + block("TARIH200812", {{"a", "4.5", "b", "1x"}}) +
                                         block("TARIH20093", {{"c", "7", "", ""}}) + block("TARIH20081") +
                                         block("TARIH20082", {{"", "", "d", " 2.25"}})));
    }
    void wholeContentGivesWhatLinesGive()
    {
        QFETCH(QByteArray, content);
        const QList<QByteArray> lines = LineFile::splitLines(content);
        // The line-level calls take the records after the password line.
        const QList<QByteArray> records = lines.mid(1);
        for (const char* marker : {"TARIH20082", "TARIH20083", "TARIH20084"}) {
            const QString m = QString::fromLatin1(marker);
            const LedgerFile::Month quick = LedgerFile::readContent(content, m, comma);
            const LedgerFile::Month plain = LedgerFile::read(records, m, comma);
            QCOMPARE(quick.recordedMonths, plain.recordedMonths);
            QCOMPARE(quick.slots.has_value(), plain.slots.has_value());
            if (quick.slots)
                QVERIFY(*quick.slots == *plain.slots);
            QCOMPARE(quick.incoming, plain.incoming);
            // All months at once give each month as its own read does.
            const LedgerFile::Month fromAll = LedgerFile::readAllContent(content, comma).value(m);
            QCOMPARE(fromAll.slots.has_value(), quick.slots.has_value());
            if (quick.slots)
                QVERIFY(*fromAll.slots == *quick.slots);
            QCOMPARE(fromAll.incoming, quick.incoming);
            QCOMPARE(fromAll.outgoing, quick.outgoing);
            QCOMPARE(fromAll.unreadableIn, quick.unreadableIn);
            QCOMPARE(fromAll.unreadableOut, quick.unreadableOut);
            // saveContent must equal save on the records with the password line put back in front
            // and the lines joined.
            const MonthSlots slots = slotsWith(2, {"new", "9", "", ""});
            QList<QByteArray> saved = LedgerFile::save(records, m, slots);
            saved.prepend(lines.value(0));
            QCOMPARE(LedgerFile::saveContent(content, m, slots), LineFile::joinLines(saved));
        }
        // Year sums have one entry per month, with index 0 for January.
        for (int year : {2008, 2009}) {
            const auto quick = LedgerFile::yearSumsContent(content, year);
            const auto plain = LedgerFile::yearSums(records, year);
            for (int m = 0; m < 12; ++m) {
                QCOMPARE(quick[m].incoming, plain[m].incoming);
                QCOMPARE(quick[m].outgoing, plain[m].outgoing);
            }
        }
        // Year sums take no regional rules, and this case expects "4.5" to read as 4.5, "1x" as 1
        // and " 2.25" as 2.25.
        if (QTest::currentDataTag() == QLatin1String("months of two years")) {
            const auto year = LedgerFile::yearSumsContent(content, 2008);
            QCOMPARE(year[11].incoming, 4.5);
            QCOMPARE(year[11].outgoing, 1.0);
            QCOMPARE(year[1].outgoing, 2.25);
            QCOMPARE(LedgerFile::yearSumsContent(content, 2009)[2].incoming, 7.0);
        }
    }

    void removingAMonth()
    {
        // Removing drops the whole block. An unknown marker leaves the lines as they are, and
        // removing the only block leaves none.
        const QStringList records = block("TARIH20082", {{"a", "1", "", ""}}) + block("TARIH20083");
        QCOMPARE(text(LedgerFile::remove(bytes(records), QStringLiteral("TARIH20082"))), block("TARIH20083"));
        QCOMPARE(text(LedgerFile::remove(bytes(records), QStringLiteral("TARIH20089"))), records);
        QCOMPARE(text(LedgerFile::remove(bytes(block("TARIH20083")), QStringLiteral("TARIH20083"))), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestLedgerFile)
#include "TestLedgerFile.moc"
