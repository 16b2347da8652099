/*
 * Tests CardFile, which splits a flat list of lines into cards of kFields (19) lines each and
 * joins cards back into lines; hasName matches only a card's first field.
 */
#include "cards/CardFile.h"

#include <QTest>

class TestCardFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cardsAreNineteenLines()
    {
        QStringList records;
        for (int i = 0; i < 19; ++i)
            records.append(QStringLiteral("f%1").arg(i));
        // These two lines start a second card cut short: its missing fields read as empty, and
        // writing it back gives 2 × 19 = 38 lines.
        records += QStringList{"second", "bank"};
        const QList<CardRecord> cards = CardFile::parse(records);
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards[0][18], QStringLiteral("f18"));
        QCOMPARE(cards[1][1], QStringLiteral("bank"));
        QCOMPARE(cards[1][18], QString());
        QCOMPARE(CardFile::lines(cards).size(), 38);
        QVERIFY(CardFile::hasName(cards, QStringLiteral("second")));
        QVERIFY(!CardFile::hasName(cards, QStringLiteral("bank")));
    }

    void aCardWritesBackLineForLine()
    {
        CardRecord card;
        for (int f = 0; f < CardFile::kFields; ++f)
            card[f] = QStringLiteral("field %1").arg(f);
        // Non-ASCII letters must pass through the round trip unchanged.
        card[3] = QStringLiteral("Ayşe Çınar");
        const QStringList lines = CardFile::lines({card, card});
        QCOMPARE(lines.size(), 2 * CardFile::kFields);
        QCOMPARE(lines[CardFile::kFields + 3], QStringLiteral("Ayşe Çınar"));
        QCOMPARE(CardFile::parse(lines), (QList<CardRecord>{card, card}));
    }

    void noRecordsNoCards() { QVERIFY(CardFile::parse({}).isEmpty()); }
};

QTEST_GUILESS_MAIN(TestCardFile)
#include "TestCardFile.moc"
