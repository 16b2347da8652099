/*
 * Pins the on-disk format with the sample sets kept under the folder named by KESENOT_TEST_DATA.
 * One test copies the scrambled sample in and reads each of the five data files back to the
 * records defined below. Another builds a fresh set, writes those same records through the
 * program's writers, and compares each data file and the regional settings file with the sample
 * byte for byte. The third opens both encrypted samples, compares their working copies with the
 * scrambled sample's, and checks how one save reseals and binds them. TestRun supplies the
 * temporary folders, the prompter and, after buildSession, the working set.
 */
#include "cards/CardFile.h"
#include "installments/InstallmentFile.h"
#include "ledger/LedgerFile.h"
#include "statements/StatementFile.h"
#include "store/RecordFile.h"
#include "store/RegionalConversion.h"
#include "store/Scrambler.h"
#include "support/TestRun.h"

#include <QDir>
#include <QTest>

// A small set written by the program and kept in tests/data/sample-set: reading it must give the records below,
// and writing those records must give its files byte for byte. The on-disk format is pinned by these files, not
// by the scrambler or the writers of the day.
namespace {

const QByteArray kPassword = "defter";
// A comma separator and day-first dates with dots, matching the sample's amounts such as 1500,75
// and its purchase dates.
const RegionalRules kRules(',', true, QStringLiteral("dd.MM.yyyy"));

QString sampleFolder()
{
    return qEnvironmentVariable("KESENOT_TEST_DATA") + QStringLiteral("/sample-set");
}

// The same set encrypted with its password (at a small key cost, which its headers carry): in the first sealed
// version, and in the version that binds each file to its name, its save and the regional rules.
QString encryptedSampleFolder(const QString& name)
{
    return qEnvironmentVariable("KESENOT_TEST_DATA") + QLatin1Char('/') + name;
}

// Unlike the helpers in the other tests, this neither changes permissions nor checks the result of
// each copy.
void copyFolder(const QString& from, const Places& to)
{
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + QLatin1Char('/') + name, to.dataPath(name));
}

// Each slot holds an incoming label and amount, then an outgoing label and amount. Incoming is
// 1500,75 + 250 = 1750.75 and outgoing is 600 + 45,5 = 645.5, which are the totals checked after
// reading.
MonthSlots march2008()
{
    MonthSlots slots;
    slots[0] = {QStringLiteral("maaş"), QStringLiteral("1500,75"), QString(), QString()};
    slots[2] = {QString(), QString(), QStringLiteral("kira"), QStringLiteral("600")};
    slots[30] = {QStringLiteral("ikramiye"), QStringLiteral("250"), QStringLiteral("Çarşı"), QStringLiteral("45,5")};
    return slots;
}

// The purchase dates keep the trailing space that the files hold, so the readers and writers must
// carry it unchanged.
const QList<InstallmentRecord> kPurchases = {
    {QStringLiteral("buzdolabı"), QStringLiteral("01.02.2008 "), QStringLiteral("1200"), QStringLiteral("12")},
    {QStringLiteral("telefon"), QStringLiteral("15.03.2008 "), QStringLiteral("600,50"), QStringLiteral("6")}};
// The Turkish letters in labels such as the pharmacy line exercise the code page on both reading
// and writing.
const QList<StatementLine> kToPay = {{QStringLiteral("market"), QStringLiteral("45,90")},
                                     {QStringLiteral("Şişli eczane"), QStringLiteral("12")}};
const QList<StatementLine> kPaid = {{QStringLiteral("elektrik"), QStringLiteral("80,25")}};

CardRecord card()
{
    CardRecord c;
    const QStringList fields = {"Bonus",
                                "Garanti",
                                "4543 1234 5678 9012",
                                "Ayşe Yılmaz",
                                "TR12 0006",
                                "12/27",
                                "123",
                                "visa",
                                "998877",
                                "4321",
                                "ayse",
                                "gizli",
                                "pin: doğum",
                                "",
                                "",
                                "",
                                "",
                                "",
                                "son not"};
    // The list must hold at least CardFile::kFields entries; its empty strings stand for fields
    // the card leaves blank.
    for (int f = 0; f < CardFile::kFields; ++f)
        c[f] = fields[f];
    return c;
}

} // namespace

class TestSampleSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBackToKnownRecords()
    {
        TestRun run(kRules);
        for (const QString& name : QDir(sampleFolder()).entryList(QDir::Files))
            QVERIFY(QFile::copy(sampleFolder() + QLatin1Char('/') + name, run.tmp.places().dataPath(name)));
        run.buildSession();
        WorkingSet& set = *run.workingSet;

        const DataFileSet::SetCheck check = set.files().checkSet();
        // The scrambled sample must pass the set check without any refusal before its content is
        // read.
        QVERIFY(!check.refusal());
        QCOMPARE(RegionalConversion::check(run.tmp.places(), kRules).status, RegionalConversion::Status::Ok);
        set.setPasswordLine(kPassword);
        QString error;
        QVERIFY2(run.workingSet->makeWorkingCopies(&error), qPrintable(error));
        // The working DATA file starts with the password line: the six bytes of the password plus
        // CR LF make the eight bytes compared.
        QCOMPARE(TempFolders::readAll(set.files().workingPath(DataFile::DATA)).left(8), kPassword + "\r\n");

        const LedgerFile::Month month =
            LedgerFile::readContent(*run.workingSet->content(DataFile::DATA), LedgerFile::marker(2008, 3), kRules);
        QCOMPARE(month.recordedMonths, (QStringList{LedgerFile::recordedMonthEntry(LedgerFile::marker(2008, 2)),
                                                    LedgerFile::recordedMonthEntry(LedgerFile::marker(2008, 3))}));
        QVERIFY(month.slots);
        QCOMPARE(*month.slots, march2008());
        QCOMPARE(month.incoming, 1750.75);
        QCOMPARE(month.outgoing, 645.5);
        QCOMPARE(RecordFile<InstallmentFile>(*run.workingSet, DataFile::TAKSIT).read(), kPurchases);
        QCOMPARE(RecordFile<StatementFile>(*run.workingSet, DataFile::EKSTREODENECEK).read(), kToPay);
        QCOMPARE(RecordFile<StatementFile>(*run.workingSet, DataFile::EKSTREODENEN).read(), kPaid);
        QCOMPARE(RecordFile<CardFile>(*run.workingSet, DataFile::KART).read(), QList<CardRecord>{card()});
        // Reading a whole, matching set must not have shown the prompter anything.
        QVERIFY(run.prompter.shown.isEmpty());
    }

    void theProgramWritesTheSameBytes()
    {
        TestRun run(kRules);
        run.tmp.places().prepareDataFolder();
        run.tmp.places().prepareWorkFolder();
        run.buildSession();
        WorkingSet& set = *run.workingSet;
        QString error;
        // The supplied set starts with the password line kuzgun, so the working copies are first
        // made under that line and the password is then changed to the sample's.
        QVERIFY(set.writeSuppliedSet(&error));
        QVERIFY(RegionalConversion::writeForMachine(run.tmp.places(), kRules, &error));
        set.setPasswordLine("kuzgun");
        QVERIFY(run.workingSet->makeWorkingCopies(&error));
        QVERIFY2(set.changePassword(kPassword, nullptr, &error), qPrintable(error));
        set.setPasswordLine(kPassword);

        // February first, so the file keeps its blocks in the order they were first saved.
        for (const auto& month : {std::pair{2, MonthSlots{}}, std::pair{3, march2008()}}) {
            // rewriteContent hands over the current DATA content and stores whatever saveContent
            // returns, so each month's block is added to what the previous pass left.
            QVERIFY(run.workingSet->rewriteContent(DataFile::DATA, [&](const QByteArray& content) {
                return LedgerFile::saveContent(content, LedgerFile::marker(2008, month.first), month.second);
            }));
        }
        QVERIFY(
            RecordFile<InstallmentFile>(*run.workingSet, DataFile::TAKSIT).rewrite([](auto) { return kPurchases; }));
        QVERIFY(
            RecordFile<StatementFile>(*run.workingSet, DataFile::EKSTREODENECEK).rewrite([](auto) { return kToPay; }));
        QVERIFY(RecordFile<StatementFile>(*run.workingSet, DataFile::EKSTREODENEN).rewrite([](auto) { return kPaid; }));
        QVERIFY(RecordFile<CardFile>(*run.workingSet, DataFile::KART).rewrite([](auto) {
            return QList<CardRecord>{card()};
        }));
        // Only save writes the working copies back to the data folder, where the comparison below
        // reads them.
        QVERIFY(run.workingSet->save());

        // Set KESENOT_WRITE_SAMPLE to a folder to get the files anew after a deliberate change of the format.
        const QString writeTo = qEnvironmentVariable("KESENOT_WRITE_SAMPLE");
        // The regional settings file is compared along with every data file.
        QStringList names{RegionalConversion::fileName()};
        for (DataFile f : DataFileSet::files())
            names.append(DataFileSet::fileName(f));
        for (const QString& name : names) {
            const QByteArray written = TempFolders::readAll(run.tmp.places().dataPath(name));
            if (!writeTo.isEmpty())
                TempFolders::writeAll(writeTo + QLatin1Char('/') + name, written);
            QCOMPARE(written, TempFolders::readAll(sampleFolder() + QLatin1Char('/') + name));
        }
    }

    void theEncryptedSampleOpens_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("version");
        // Each row names a sample folder and the seal version its headers must carry.
        QTest::newRow("first version") << QStringLiteral("sample-set-encrypted") << 1;
        QTest::newRow("bound version") << QStringLiteral("sample-set-encrypted-bound") << 2;
    }
    // The encrypted samples open with their password to the very working copies of the scrambled one; the first
    // version is bound at its next save.
    void theEncryptedSampleOpens()
    {
        QFETCH(QString, folder);
        QFETCH(int, version);
        // The scrambled sample, opened in its own run, gives the working copies that the encrypted
        // ones must equal.
        TestRun plain(kRules);
        copyFolder(sampleFolder(), plain.tmp.places());
        plain.buildSession();
        QVERIFY(plain.workingSet->makeWorkingCopies());

        // Set KESENOT_WRITE_ENCRYPTED_SAMPLE to a folder to get the encrypted files anew from the scrambled ones.
        const QString writeTo = qEnvironmentVariable("KESENOT_WRITE_ENCRYPTED_SAMPLE");
        // Only the row whose version equals SealHeader::kVersion writes new encrypted files, so an
        // older version's sample is never produced from the current format.
        if (!writeTo.isEmpty() && version == SealHeader::kVersion) {
            WorkingSet& set = *plain.workingSet;
            set.setPasswordLine(kPassword);
            QString error;
            QVERIFY2(
                set.encrypt(SealedFile::deriveKey(kPassword, SealHeader::fresh(KeyCost{1, 8 * 1024 * 1024})), &error),
                qPrintable(error));
            for (const QString& name : QDir(plain.tmp.dataFolder()).entryList(QDir::Files))
                TempFolders::writeAll(writeTo + QLatin1Char('/') + name,
                                      TempFolders::readAll(plain.tmp.places().dataPath(name)));
        }

        TestRun run(kRules);
        copyFolder(encryptedSampleFolder(folder), run.tmp.places());
        run.buildSession();
        WorkingSet& set = *run.workingSet;
        const DataFileSet::SetCheck check = set.files().checkSet();
        QVERIFY(check.isEncrypted());
        // The encrypted sample carries its regional settings in plain bytes beside the sealed
        // files; bound files name those bytes as their rules.
        const QByteArray rules = TempFolders::readAll(run.tmp.places().dataPath(QStringLiteral("AYIRAC.MDF")));
        QCOMPARE(rules, QByteArray(",\r\ngg/aa/yyyy\r\n"));
        for (int i = 0; i < DataFileSet::kCount; ++i) {
            QCOMPARE(check.headers[i].version, version);
            // Only the bound version has a binding, which names the file itself, generation 1 and
            // the settings bytes.
            QCOMPARE(check.bindings[i].has_value(), version > 1);
            if (check.bindings[i])
                QCOMPARE(*check.bindings[i],
                         (SealBinding{DataFileSet::fileName(DataFileSet::files()[i]).toLatin1(), 1, rules}));
        }
        QCOMPARE(check.headers[0].cost, (KeyCost{1, 8 * 1024 * 1024}));
        // A password that differs only in the case of one letter opens nothing.
        QCOMPARE(set.unlock("Defter", SealedFile::deriveKey("Defter", check.headers[0])).outcome,
                 DataFileSet::Unlock::WrongPassword);
        QCOMPARE(set.unlock(kPassword, SealedFile::deriveKey(kPassword, check.headers[0])).outcome,
                 DataFileSet::Unlock::Opened);
        // The encrypted samples must open to exactly the same working copies as the scrambled one.
        QVERIFY(set.makeWorkingCopies());
        for (DataFile f : DataFileSet::files())
            QCOMPARE(TempFolders::readAll(set.files().workingPath(f)),
                     TempFolders::readAll(plain.set().workingPath(f)));

        // One change saves the five files as the next save, bound to their names and the settings beside them.
        set.setPasswordLine(kPassword);
        // Emptying the paid statements is the one change that makes the save write.
        QVERIFY(RecordFile<StatementFile>(*run.workingSet, DataFile::EKSTREODENEN).rewrite([](auto) {
            return QList<StatementLine>{};
        }));
        QVERIFY(run.workingSet->save());
        const DataFileSet::SetCheck saved = set.files().checkSet();
        QVERIFY(!saved.refusal());
        for (int i = 0; i < DataFileSet::kCount; ++i) {
            QCOMPARE(saved.headers[i].version, SealHeader::kVersion);
            // The save reseals every file at the current version with the next generation. The
            // first version, which had no binding, is bound at generation 1, and the bound version
            // at generation 1 moves to 2, which is why the row's version number serves as the
            // expected generation.
            QCOMPARE(*saved.bindings[i],
                     (SealBinding{DataFileSet::fileName(DataFileSet::files()[i]).toLatin1(), quint64(version), rules}));
        }
    }
};

QTEST_MAIN(TestSampleSet)
#include "TestSampleSet.moc"
