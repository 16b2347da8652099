#include "store/SealedFile.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// A cheap cost, so the format can be tried many times; the program's own cost is tuned.
const KeyCost kCheap{1, 8 * 1024 * 1024};
const SealBinding kBinding{"TAKSIT.MDF", 7, ",\r\ngg/aa/yyyy\r\n"};

std::unique_ptr<SetKey> keyFor(QByteArrayView password, const SealHeader& header)
{
    std::unique_ptr<SetKey> key = SealedFile::deriveKey(password, header);
    Q_ASSERT(key);
    return key;
}

QByteArray text(qsizetype size)
{
    QByteArray out;
    out.reserve(size);
    for (qsizetype i = 0; i < size; ++i)
        out.append(char(i % 251));
    return out;
}

} // namespace

class TestSealedFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sealsAndOpens_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a password line") << QByteArray("gizli\r\n");
        QTest::newRow("one chunk exactly") << text(64 * 1024);
        QTest::newRow("one byte over a chunk") << text(64 * 1024 + 1);
        QTest::newRow("several chunks") << text(300 * 1000);
    }
    void sealsAndOpens()
    {
        QFETCH(QByteArray, plain);
        const auto key = keyFor("gizli", SealHeader::fresh(kCheap));
        const QByteArray sealed = SealedFile::seal(*key, kBinding, plain);
        QVERIFY(sealed.startsWith("KESENOT-ENC2"));
        SealHeader header;
        std::optional<SealBinding> binding;
        QCOMPARE(SealedFile::kindOf(sealed, &header, &binding), SealedFile::Kind::Sealed);
        QCOMPARE(header, key->header);
        QCOMPARE(binding, std::optional(kBinding));
        const auto opened = SealedFile::open(*key, sealed, "TAKSIT.MDF");
        QVERIFY(opened);
        QCOMPARE(opened->plain, plain);
        QCOMPARE(opened->binding, std::optional(kBinding));
        // Sealing twice never gives the same bytes.
        QVERIFY(SealedFile::seal(*key, kBinding, plain) != sealed);
    }

    // A file opens only under the name it was sealed for: files exchanged or renamed are not what was sealed.
    void opensOnlyUnderItsOwnName()
    {
        const auto key = keyFor("gizli", SealHeader::fresh(kCheap));
        const QByteArray sealed = SealedFile::seal(*key, kBinding, "gizli\r\n");
        QVERIFY(SealedFile::open(*key, sealed, "TAKSIT.MDF"));
        QVERIFY(!SealedFile::open(*key, sealed, "KART.MDF"));
        QVERIFY(!SealedFile::open(*key, sealed, ""));
    }

    // Any byte changed, from the magic to the last tag, and any byte cut or added: the file does not open.
    void refusesEveryChange()
    {
        const auto key = keyFor("gizli", SealHeader::fresh(kCheap));
        const QByteArray sealed = SealedFile::seal(*key, kBinding, text(70 * 1000));
        const auto open = [&](const QByteArray& content) {
            return SealedFile::open(*key, content, "TAKSIT.MDF");
        };
        // The header and the binding (generation, name, rules) are all within the first 200 bytes.
        for (qsizetype i = 0; i < sealed.size(); i += (i < 200 ? 1 : 997)) {
            QByteArray changed = sealed;
            changed[i] = char(changed[i] ^ 0x01);
            QVERIFY2(!open(changed), qPrintable(QString::number(i)));
        }
        QVERIFY(!open(sealed.chopped(1)));
        // Cut at the end of the first chunk: what is left would be a whole chunk, but not the last one.
        QVERIFY(!open(sealed.left(SealHeader::kSize + kBinding.bytes().size() + 24 + 64 * 1024 + 17)));
        QVERIFY(!open(sealed + "x"));
        QVERIFY(!open(sealed.left(SealHeader::kSize)));
    }

    void theWrongPasswordOpensNothing()
    {
        const SealHeader header = SealHeader::fresh(kCheap);
        const QByteArray sealed = SealedFile::seal(*keyFor("gizli", header), kBinding, "gizli\r\nrent\r\n");
        QVERIFY(!SealedFile::open(*keyFor("Gizli", header), sealed, "TAKSIT.MDF"));
        // The same password with another salt is another key.
        QVERIFY(!SealedFile::open(*keyFor("gizli", header.withNewSalt()), sealed, "TAKSIT.MDF"));
    }

    void tellsTheKindOfAFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<SealedFile::Kind>("kind");
        const QByteArray sealed = SealedFile::seal(*keyFor("x", SealHeader::fresh(kCheap)), kBinding, "x\r\n");
        QTest::newRow("scrambled") << QByteArray("rz|lk\r\n") << SealedFile::Kind::Plain;
        QTest::newRow("empty") << QByteArray() << SealedFile::Kind::Plain;
        QTest::newRow("sealed") << sealed << SealedFile::Kind::Sealed;
        QTest::newRow("a later version") << QByteArray("KESENOT-ENC3" + sealed.mid(12))
                                         << SealedFile::Kind::UnknownVersion;
        QTest::newRow("cut in the header") << sealed.left(40) << SealedFile::Kind::Damaged;
        QTest::newRow("cut in the binding") << sealed.left(SealHeader::kSize + 12) << SealedFile::Kind::Damaged;
        QByteArray longName = sealed;
        longName[SealHeader::kSize + 8] = char(0xff); // a name longer than the file
        QTest::newRow("a binding longer than the file")
            << longName.left(SealHeader::kSize + 100) << SealedFile::Kind::Damaged;
        QByteArray costly = sealed;
        costly[44] = char(0x7f); // an absurd number of passes
        QTest::newRow("a cost no version writes") << costly << SealedFile::Kind::Damaged;
        // Memory is the last eight bytes of the header, little-endian.
        const auto withMemory = [&](quint64 bytes) {
            QByteArray out = sealed;
            for (int b = 0; b < 8; ++b)
                out[SealHeader::kSize - 8 + b] = char((bytes >> (8 * b)) & 0xff);
            return out;
        };
        QTest::newRow("more memory than the tuning takes")
            << withMemory(128ull * 1024 * 1024 + 1024) << SealedFile::Kind::Damaged;
        QTest::newRow("a gigabyte") << withMemory(1024ull * 1024 * 1024) << SealedFile::Kind::Damaged;
        QTest::newRow("the tuning's own memory") << withMemory(128ull * 1024 * 1024) << SealedFile::Kind::Sealed;
    }
    void tellsTheKindOfAFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(SealedFile::Kind, kind);
        QCOMPARE(SealedFile::kindOf(content), kind);
    }

    // The tuning aims at about half a second; a machine busy with other tests may take longer, never much less.
    void tunedCostTakesAboutHalfASecond()
    {
        const KeyCost cost = KeyCost::tuned();
        QVERIFY(cost.operations >= 3);
        QCOMPARE(cost.memoryBytes, quint64(128) * 1024 * 1024);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(SealedFile::deriveKey("gizli", SealHeader::fresh(cost)));
        const qint64 ms = timer.elapsed();
        qInfo("key derivation: %lld ms (%llu passes over %llu MiB)", ms, cost.operations, cost.memoryBytes >> 20);
        QVERIFY2(ms > 200 || cost.operations == 64, qPrintable(QString::number(ms)));
    }

    // However little time is asked for, the cost never falls below libsodium's moderate number of passes.
    void tunedCostHasAFloor()
    {
        const KeyCost cost = KeyCost::tuned(0.0);
        QCOMPARE(cost.operations, quint64(3));
        QCOMPARE(cost.memoryBytes, quint64(128) * 1024 * 1024);
    }
};

QTEST_MAIN(TestSealedFile)
#include "TestSealedFile.moc"
