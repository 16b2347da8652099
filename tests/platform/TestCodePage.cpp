/*
 * Checks the CodePage helpers that map between text and a single-byte Turkish code page. decode
 * turns bytes into characters and encode turns them back, toUnicode maps a single byte, and
 * canEncode tests a single character. storedLine and filterLineText prepare text for a line of a
 * data file. The tests tie these together: storedLine must equal decode(encode(text)), and each of
 * the 256 bytes must survive a decode followed by an encode.
 */
#include "platform/CodePage.h"

#include <QTest>

class TestCodePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyByteRoundTrips()
    {
        // All 256 byte values in order, so the round trip covers every slot of the table, the
        // unassigned ones included.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = CodePage::decode(all);
        // One character per byte, so decode never merges or drops bytes.
        QCOMPARE(text.size(), 256);
        QCOMPARE(CodePage::encode(text), all);
        // Every decoded character must be accepted again, so canEncode agrees with the table that
        // decode uses.
        for (QChar c : text)
            QVERIFY(CodePage::canEncode(c));
    }

    // What a line of a data file gives back: the text itself, '?' for what the code page lacks, and nothing
    // for a text that would become two lines.
    void storedLine_data()
    {
        QTest::addColumn<QString>("text");
        // A QVariant so that an invalid one can stand for the nullopt case; a null QString could
        // not, since the empty row expects an empty line.
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("plain") << QStringLiteral("rent 30,25") << QVariant(QStringLiteral("rent 30,25"));
        QTest::newRow("empty") << QString() << QVariant(QString());
        QTest::newRow("Turkish and euro")
            << QStringLiteral("\u011Fi\u015F \u20AC") << QVariant(QStringLiteral("\u011Fi\u015F \u20AC"));
        // Both the Cyrillic letter and Latin-1 eth come back as '?'; eth has no byte here because
        // 0xD0 decodes to G breve.
        QTest::newRow("not in the code page") << QStringLiteral("a\u0416b\u00D0") << QVariant(QStringLiteral("a?b?"));
        QTest::newRow("line feed") << QStringLiteral("a\nb") << QVariant();
        QTest::newRow("carriage return") << QStringLiteral("a\r") << QVariant();
    }
    void storedLine()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, stored);
        const std::optional<QString> line = CodePage::storedLine(text);
        // Presence must match: a line break gives nullopt, and anything else gives a value.
        QCOMPARE(line.has_value(), stored.isValid());
        if (line) {
            QCOMPARE(*line, stored.toString());
            // Ties storedLine to the round trip, so its '?' substitutes are exactly what encode
            // writes.
            QCOMPARE(*line, CodePage::decode(CodePage::encode(text)));
        }
    }

    void turkishAndWindowsLetters_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unicode");
        QTest::newRow("G breve") << 0xD0 << 0x011E;
        QTest::newRow("I dot") << 0xDD << 0x0130;
        QTest::newRow("S cedilla") << 0xDE << 0x015E;
        QTest::newRow("g breve") << 0xF0 << 0x011F;
        QTest::newRow("dotless i") << 0xFD << 0x0131;
        QTest::newRow("s cedilla") << 0xFE << 0x015F;
        QTest::newRow("c cedilla") << 0xE7 << 0x00E7;
        QTest::newRow("euro") << 0x80 << 0x20AC;
        QTest::newRow("S caron") << 0x8A << 0x0160;
        QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
        // A byte with no letter decodes to the control character of the same number, which keeps
        // the 256-byte round trip whole.
        QTest::newRow("unassigned 0x81") << 0x81 << 0x0081;
        QTest::newRow("unassigned 0x8D") << 0x8D << 0x008D;
        QTest::newRow("unassigned 0x9E") << 0x9E << 0x009E;
    }
    void turkishAndWindowsLetters()
    {
        QFETCH(int, byte);
        QFETCH(int, unicode);
        QCOMPARE(int(CodePage::toUnicode(static_cast<unsigned char>(byte))), unicode);
        // Checks the reverse direction too, so each row must map one to one.
        QCOMPARE(CodePage::encode(QString(QChar(unicode))), QByteArray(1, char(byte)));
    }

    void charactersOutsideTheCodePageAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Latin-1 eth, taken by G breve") << QStringLiteral("\u00D0");
        QTest::newRow("Latin-1 thorn, taken by s cedilla") << QStringLiteral("\u00FE");
        QTest::newRow("Z caron, not in Turkish") << QStringLiteral("\u017D");
        QTest::newRow("Cyrillic") << QStringLiteral("\u0416");
        // Outside the Basic Multilingual Plane, so it is two UTF-16 units in the QString, and both
        // must be dropped for the result to be "ab".
        QTest::newRow("emoji") << QStringLiteral("\U0001F600");
    }
    void charactersOutsideTheCodePageAreRefused()
    {
        QFETCH(QString, text);
        // Refused characters are dropped here, unlike storedLine, which puts '?' in their place.
        QCOMPARE(CodePage::filterLineText(QStringLiteral("a") + text + QStringLiteral("b")), QStringLiteral("ab"));
    }

    void lineFilterDropsLineBreaksAndKeepsTurkish()
    {
        // CR, LF and CRLF all vanish with no space put in, so the pieces run together.
        QCOMPARE(CodePage::filterLineText(QStringLiteral("ekmek,\r\nsüt\rçay\nŞİĞ")),
                 QStringLiteral("ekmek,sütçayŞİĞ"));
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "TestCodePage.moc"
