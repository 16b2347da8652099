/*
 * Checks the scrambler's byte mapping and its text forms. Each byte other than CR and LF maps to
 * another such byte and back, and printable characters shift by a fixed offset. The whole-text
 * functions must agree with splitting into lines with LineFile, shifting each line and joining
 * them again. scramblePassword must match scrambling the code-page-encoded password. isScrambledOf
 * must tell a scrambled copy without building one.
 */
#include "platform/CodePage.h"
#include "store/LineFile.h"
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
            // CR and LF lie outside the mapping because they keep the line structure of a
            // scrambled file intact.
            if (b == '\r' || b == '\n')
                continue;
            const unsigned char s = Scrambler::scrambleByte(static_cast<unsigned char>(b));
            // On failure, the message names the input byte that mapped onto a line break.
            QVERIFY2(s != '\r' && s != '\n', qPrintable(QString::number(b)));
            QCOMPARE(int(Scrambler::unscrambleByte(s)), b);
            images.insert(s);
        }
        QCOMPARE(images.size(), 254); // a permutation of the 254 values
    }

    void shiftsPrintableCharactersByTheOffset()
    {
        // Each letter moves seven places on, so 'a' becomes 'h'; an empty input gives an empty
        // output.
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
        // Scrambling keeps letter case, so passwords that differ only in case give different lines
        // at rest.
        QVERIFY(Scrambler::scramblePassword(QStringLiteral("KUZGUN")) !=
                Scrambler::scramblePassword(QStringLiteral("kuzgun")));
        QCOMPARE(Scrambler::scramblePassword(QString()), QString());
    }

    // A whole file in one pass gives what the line-by-line definition gives: split into lines, each shifted,
    // joined with CR LF.
    void wholeTextIsTheLinesShiftedOneByOne_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Every byte value from 0 to 255, including CR and LF, in one array.
        const QByteArray every = [] {
            QByteArray bytes;
            for (int b = 0; b < 256; ++b)
                bytes.append(char(b));
            return bytes;
        }();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("program's own form") << QByteArray("kuzgun\r\nTARIH20261\r\n12,50\r\n");
        QTest::newRow("no final line end") << QByteArray("kuzgun\r\nlast");
        QTest::newRow("LF only") << QByteArray("a\nb\n\nc\n");
        QTest::newRow("lone CR") << QByteArray("a\rb\r\rc");
        QTest::newRow("mixed ends") << QByteArray("a\r\r\nb\n\rc\r\n\n");
        QTest::newRow("only line ends") << QByteArray("\r\n\n\r");
        QTest::newRow("CR at the very end") << QByteArray("abc\r");
        QTest::newRow("edge bytes") << QByteArray("\x00\t\x0b\x0c\x0e\xff\r\n\x00\xff", 10);
        QTest::newRow("every byte value") << every;
        // CR and LF are replaced by 'x' and 'y', so the only line end is the closing CR LF.
        QTest::newRow("every byte value in CR LF form")
            << QByteArray(every).replace('\r', 'x').replace('\n', 'y') + "\r\n";
    }
    void wholeTextIsTheLinesShiftedOneByOne()
    {
        QFETCH(QByteArray, content);
        // Builds the reference result line by line: split into lines, shift each one, join with CR
        // LF.
        const auto byLines = [&](QByteArray (*shift)(QByteArrayView)) {
            QList<QByteArray> lines = LineFile::splitLines(content);
            for (QByteArray& line : lines)
                line = shift(line);
            return LineFile::joinLines(lines);
        };
        const QByteArray scrambled = Scrambler::scrambleText(content);
        QCOMPARE(scrambled, byLines(&Scrambler::scramble));
        QCOMPARE(Scrambler::unscrambleText(content), byLines(&Scrambler::unscramble));
        // Unscrambling a scrambled text gives the content with its line ends normalised to CR LF,
        // not the original bytes when they held a lone CR or LF.
        QCOMPARE(Scrambler::unscrambleText(scrambled), LineFile::joinLines(LineFile::splitLines(content)));
    }

    void tellsAScrambledCopyWithoutMakingOne()
    {
        const QByteArray plain("kuzgun\r\n\x00\xff amount 12,50\r\n", 25);
        const QByteArray scrambled = Scrambler::scrambleText(plain);
        QVERIFY(Scrambler::isScrambledOf(scrambled, plain));
        QVERIFY(Scrambler::isScrambledOf(QByteArray(), QByteArray()));
        QVERIFY(!Scrambler::isScrambledOf(plain, plain));
        // Cutting the scrambled copy by one byte leaves a trailing lone CR, which is not taken as
        // the scramble of the plain text cut before its last line end.
        QVERIFY(!Scrambler::isScrambledOf(scrambled.chopped(1), plain.chopped(2)));
        QByteArray changed = scrambled;
        // Raising one byte by one is enough to break the match.
        changed[10] = char(changed[10] + 1);
        QVERIFY(!Scrambler::isScrambledOf(changed, plain));
    }
};

QTEST_GUILESS_MAIN(TestScrambler)
#include "TestScrambler.moc"
