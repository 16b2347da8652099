#include "platform/CodePage.h"
#include "store/Scrambler.h"

#include <QSet>
#include <QTest>

class TestScrambler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyValueRoundTripsAndNoneBecomesALineBreak()
    {
        QSet<int> images;
        for (int b = 0; b < 256; ++b) {
            if (b == '\r' || b == '\n')
                continue;
            const unsigned char s = Scrambler::scrambleByte(static_cast<unsigned char>(b));
            QVERIFY2(s != '\r' && s != '\n', qPrintable(QString::number(b)));
            QCOMPARE(int(Scrambler::unscrambleByte(s)), b);
            images.insert(s);
        }
        QCOMPARE(images.size(), 254); // a permutation of the 254 values
    }

    void shiftsPrintableCharactersByTheOffset()
    {
        QCOMPARE(Scrambler::scramble("abc"), QByteArray("hij"));
        QCOMPARE(Scrambler::unscramble("hij"), QByteArray("abc"));
        QCOMPARE(Scrambler::scramble(""), QByteArray());
    }

    void wrapsAroundSkippingCrAndLf()
    {
        // 255 moves seven places on in the cycle 0..9, 11, 12, 14..255.
        QCOMPARE(int(Scrambler::scrambleByte(255)), 6);
        // 8 + 7 would land on 15 counting CR and LF; they are skipped, so 17.
        QCOMPARE(int(Scrambler::scrambleByte(8)), 17);
    }

    void passwordScrambleMatchesTheLineAtRest()
    {
        const QString typed = QStringLiteral("Şifre ığ");
        const QString atRest = CodePage::decode(Scrambler::scramble(CodePage::encode(typed)));
        QCOMPARE(Scrambler::scramblePassword(typed), atRest);
        QVERIFY(Scrambler::scramblePassword(QStringLiteral("KUZGUN")) !=
                Scrambler::scramblePassword(QStringLiteral("kuzgun")));
        QCOMPARE(Scrambler::scramblePassword(QString()), QString());
    }
};

QTEST_GUILESS_MAIN(TestScrambler)
#include "TestScrambler.moc"
