/*
 * Checks, without a window, two jobs of RegionalConversion on sample sets from the folder named by
 * KESENOT_TEST_DATA. The first converts an encrypted set to new regional rules and checks that the
 * result is sealed and bound to them. The second has mendFromSealedRules rewrite a regional
 * settings file that no longer matches the rules sealed in the encrypted files. Each test builds a
 * DataFileSet, an AtRestForm over it and WorkingCopies over both, in that order, in temporary
 * folders. For the encrypted sample, the password is then unlocked and handed to the working
 * copies before they are made, as the password window would do.
 */
#include "store/RegionalConversion.h"
#include "store/WorkingCopies.h"
#include "support/TempFolders.h"

#include <QDir>
#include <QTest>

// The conversion of an encrypted set to the machine's rules, and the settings file an encrypted set keeps to,
// without a window: the sample sets hold amounts with a comma and dates day first.
namespace {

const QByteArray kPassword = "defter"; // the sample sets' password

// Copies each regular file of the named sample folder into the data folder and leaves it readable
// and writable by its owner, so that later conversion or mending can overwrite it. The results of
// the copies are not checked here, so a missing sample shows up in the checks that follow.
void copySample(const QString& name, const Places& to)
{
    const QString from = qEnvironmentVariable("KESENOT_TEST_DATA") + QLatin1Char('/') + name;
    for (const QString& file : QDir(from).entryList(QDir::Files)) {
        QFile::copy(from + QLatin1Char('/') + file, to.dataPath(file));
        QFile::setPermissions(to.dataPath(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// The encrypted sample, opened with its password and its working copies made, as after the password window.
bool openEncrypted(AtRestForm& form, WorkingCopies& copies)
{
    const DataFileSet& set = copies.set();
    copySample(QStringLiteral("sample-set-encrypted-bound"), set.places());
    const DataFileSet::SetCheck check = set.checkSet();
    // The || short-circuits, so headers[0] is only read once the set has checked as encrypted. The
    // first file's header gives the salt and cost that unlock derives the key from.
    if (!check.isEncrypted() || form.unlock(kPassword, check.headers[0]).outcome != DataFileSet::Unlock::Opened)
        return false;
    // The password line has to reach the copies before makeWorkingCopies runs, because each
    // working copy begins with that line.
    copies.setPasswordLine(kPassword);
    return copies.makeWorkingCopies();
}

QByteArray settingsOf(const DataFileSet& set)
{
    // Returns the raw bytes of the regional settings file in the data folder: a separator line,
    // then a date pattern line, each ending in CR LF.
    return TempFolders::readAll(set.places().dataPath(RegionalConversion::fileName()));
}

} // namespace

class TestRegionalConversion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The converted files are sealed as the next save, bound to the new rules, together with AYIRAC.MDF.
    void anEncryptedSetIsConvertedAndBoundToTheNewRules()
    {
        TempFolders folders;
        DataFileSet set(folders.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        QVERIFY(openEncrypted(form, copies));
        // The sample uses a comma and day-first dates, so checking against a dot and the pattern
        // M/d/yyyy must find both the separator and the date order changed.
        const RegionalConversion::Check check =
            RegionalConversion::check(folders.places(), RegionalRules('.', false, QStringLiteral("M/d/yyyy")));
        QCOMPARE(check.status, RegionalConversion::Status::Ok);
        QVERIFY(check.separatorChanged() && check.dateOrderChanged());
        QString error;
        QVERIFY2(RegionalConversion::convert(copies, check, QLatin1Char('/'), &error), qPrintable(error));

        // After conversion with '/' the pattern reads aa/gg/yyyy, which is the sample's gg/aa/yyyy
        // with its two fields swapped.
        QCOMPARE(settingsOf(set), QByteArray(".\r\naa/gg/yyyy\r\n"));
        // The rules the form is bound to are derived from the new settings bytes, not passed in
        // separately.
        const QByteArray rules = DataFileSet::rulesOf(settingsOf(set));
        QCOMPARE(form.boundRules(), std::optional<QByteArray>(rules));
        const DataFileSet::SetCheck after = set.checkSet();
        QVERIFY(after.isEncrypted());
        for (int i = 0; i < DataFileSet::kCount; ++i) {
            QCOMPARE(after.bindings[i]->rules, rules);
            // The bound sample is sealed at generation 1, so a conversion sealed as the next save
            // carries generation 2 in every file.
            QCOMPARE(after.bindings[i]->generation, quint64(2));
        }

        // What a later start opens is converted.
        TempFolders work;
        // A fresh work folder over the same data folder means only the sealed files at rest can
        // supply the converted content.
        DataFileSet again(Places(folders.dataFolder(), work.workFolder()));
        AtRestForm againForm{again};
        WorkingCopies againCopies{again, againForm};
        QCOMPARE(againForm.unlock(kPassword, after.headers[0]).outcome, DataFileSet::Unlock::Opened);
        QVERIFY(againCopies.makeWorkingCopies());
        const QByteArray purchases = TempFolders::readAll(again.workingPath(DataFile::TAKSIT));
        QVERIFY2(purchases.contains("\r\n02/01/2008 \r\n1200\r\n"), purchases.constData());
        // The sample's amount 45,90 now reads 45.90.
        QVERIFY(TempFolders::readAll(again.workingPath(DataFile::EKSTREODENECEK)).contains("\r\n45.90\r\n"));
        // Once converted, the same rules leave nothing to convert.
        QCOMPARE(RegionalConversion::check(folders.places(), RegionalRules('.', false, QStringLiteral("M/d/yyyy")))
                     .needsConversion(),
                 false);
    }

    void aSettingsFileChangedOutsideIsWrittenFromTheSealedRules_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("mended");
        // The first three rows are encrypted: settings that match the sealed rules are left alone,
        // while changed or missing settings are rewritten to the sealed ones. A scrambled set has
        // no sealed rules, so its changed file stays as written.
        QTest::newRow("encrypted, agreeing") << true << QByteArray(",\r\ngg/aa/yyyy\r\n") << false;
        QTest::newRow("encrypted, changed") << true << QByteArray(".\r\naa/gg/yyyy\r\n") << true;
        QTest::newRow("encrypted, missing") << true << QByteArray() << true;
        QTest::newRow("scrambled, changed") << false << QByteArray(".\r\naa/gg/yyyy\r\n") << false;
    }

    void aSettingsFileChangedOutsideIsWrittenFromTheSealedRules()
    {
        QFETCH(bool, encrypted);
        QFETCH(QByteArray, settings);
        QFETCH(bool, mended);
        TempFolders folders;
        DataFileSet set(folders.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        if (encrypted)
            QVERIFY(openEncrypted(form, copies));
        else
            copySample(QStringLiteral("sample-set"), folders.places());
        const QString path = folders.places().dataPath(RegionalConversion::fileName());
        // Removing the file first makes the missing row truly missing and gives the other rows a
        // freshly written file.
        QFile::remove(path);
        if (!settings.isEmpty())
            TempFolders::writeAll(path, settings);

        QString told;
        QString error;
        // Mending succeeds in every row; told carries a message only when the file was rewritten.
        QVERIFY2(RegionalConversion::mendFromSealedRules(form, &told, &error), qPrintable(error));
        QCOMPARE(!told.isEmpty(), mended);
        QCOMPARE(settingsOf(set), mended ? QByteArray(",\r\ngg/aa/yyyy\r\n") : settings);
        if (mended)
            QVERIFY(told.startsWith(QStringLiteral("AYIRAC.MDF was changed outside KESENOT")));
    }
};

QTEST_GUILESS_MAIN(TestRegionalConversion)
#include "TestRegionalConversion.moc"
