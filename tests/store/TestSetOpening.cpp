/*
 * Tests SetOpening's decisions at start, without a window. decide reads the files at rest and
 * chooses to open, ask for the key, or refuse with a reason, a file and a message. afterUnlock
 * turns the outcome of a typed password into the next action. backupsToOffer and backupOpens
 * choose backups to offer in place of a refused set and try them. Each test lays a named state
 * with lay over a DataFileSet, an AtRestForm and WorkingCopies built in that order in temporary
 * folders, then checks what was decided. Deciding must leave the working DATA copy as it was.
 */
#include "store/Scrambler.h"
#include "store/SetOpening.h"
#include "store/WorkingCopies.h"
#include "support/TempFolders.h"

#include <QDir>
#include <QTest>

// The start's decision on the data file set, without a window: which set opens, which waits for its password,
// which is refused with what message, and which backups may take a refused set's place.
namespace {

const QByteArray kPassword = "defter"; // the sample sets' password

// After copying, every file in the data folder is left readable and writable by its owner, so lay
// can rewrite it.
void copySample(const QString& name, const Places& to)
{
    const QString from = qEnvironmentVariable("KESENOT_TEST_DATA") + QLatin1Char('/') + name;
    for (const QString& file : QDir(from).entryList(QDir::Files))
        QFile::copy(from + QLatin1Char('/') + file, to.dataPath(file));
    for (const QString& file : QDir(to.dataFolder()).entryList(QDir::Files))
        QFile::setPermissions(to.dataPath(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Swaps the bytes of two at-rest files, so each one holds the other's content under its own name.
void exchange(const DataFileSet& set, DataFile a, DataFile b)
{
    const QByteArray first = TempFolders::readAll(set.atRestPath(a));
    TempFolders::writeAll(set.atRestPath(a), TempFolders::readAll(set.atRestPath(b)));
    TempFolders::writeAll(set.atRestPath(b), first);
}

// The set states the table below names.
void lay(const QString& state, WorkingCopies& copies)
{
    const DataFileSet& set = copies.set();
    const Places& places = set.places();
    // A freshly written supplied set is the whole state; no sample is copied for it.
    if (state == QLatin1String("supplied")) {
        QVERIFY(DataFileSet(set.places()).writeSuppliedSet(nullptr));
        return;
    }
    // States whose names begin with "encrypted" start from the bound encrypted sample, and all
    // others from the scrambled one.
    copySample(state.startsWith(QLatin1String("encrypted")) ? QStringLiteral("sample-set-encrypted-bound")
                                                            : QStringLiteral("sample-set"),
               places);
    if (state == QLatin1String("missing file")) {
        QVERIFY(QFile::remove(set.atRestPath(DataFile::EKSTREODENEN)));
    } else if (state == QLatin1String("differing password lines")) {
        // The first line of KART is unscrambled, replaced and scrambled again, so the file stays
        // well formed and only its password line differs from the others.
        QList<QByteArray> lines = TempFolders::unscrambledLines(set.atRestPath(DataFile::KART));
        lines[0] = "baska";
        TempFolders::writeScrambled(set.atRestPath(DataFile::KART), lines);
    } else if (state == QLatin1String("record cut short")) {
        QList<QByteArray> lines = TempFolders::unscrambledLines(set.atRestPath(DataFile::TAKSIT));
        lines.removeLast();
        TempFolders::writeScrambled(set.atRestPath(DataFile::TAKSIT), lines);
    } else if (state == QLatin1String("not a file")) {
        QVERIFY(QFile::remove(set.atRestPath(DataFile::DATA)));
        // A directory under the DATA file's name makes the path exist but unusable as a file.
        QVERIFY(QDir().mkpath(set.atRestPath(DataFile::DATA)));
    } else if (state == QLatin1String("working copies left")) {
        QVERIFY(copies.makeWorkingCopies());
    } else if (state == QLatin1String("encrypted, working copies left")) {
        // Each working copy holds only the password line, as if a run had ended without removing
        // them.
        for (DataFile f : DataFileSet::files())
            TempFolders::writeAll(set.workingPath(f), kPassword + "\r\n");
    } else if (state == QLatin1String("encrypted, exchanged file")) {
        exchange(set, DataFile::TAKSIT, DataFile::KART);
    } else if (state == QLatin1String("encrypted, one file scrambled")) {
        const QString scrambled = qEnvironmentVariable("KESENOT_TEST_DATA") + QStringLiteral("/sample-set/KART.MDF");
        // KART is overwritten with the scrambled sample's KART, so one file is not encrypted like
        // the rest.
        TempFolders::writeAll(set.atRestPath(DataFile::KART), TempFolders::readAll(scrambled));
    }
}

} // namespace

class TestSetOpening : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decidesFromTheFilesAtRest_data()
    {
        using Action = SetOpening::Decision::Action;
        using Reason = DataFileSet::SetCheck::Reason;
        QTest::addColumn<QString>("state");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QByteArray>("passwordLine");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<bool>("removeWorkingCopies");
        // The file, encrypted and message columns are only compared when a refusal is expected.
        QTest::addColumn<int>("reason"); // -1: none
        QTest::addColumn<DataFile>("file");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QString>("message");

        const auto open = [](const char* state, const QByteArray& line, bool hint) {
            // An opening decision carries a password line and hint, and never removes working
            // copies or refuses.
            QTest::newRow(state) << QString::fromLatin1(state) << Action::Open << line << hint << false << -1
                                 << DataFile::DATA << false << QString();
        };
        const auto refused = [](const char* state, Reason reason, DataFile file, bool encrypted, const QString& text) {
            QTest::newRow(state) << QString::fromLatin1(state) << Action::Refuse << QByteArray() << false << false
                                 << int(reason) << file << encrypted << text;
        };
        // The supplied set opens with its own line kuzgun and shows the hint; the scrambled sample
        // opens with its password and no hint.
        open("supplied", "kuzgun", true);
        open("whole", kPassword, false);
        // A scrambled set's working copies are written anew from the data folder by the Load.
        open("working copies left", kPassword, false);
        refused("missing file", Reason::Missing, DataFile::EKSTREODENEN, false,
                QStringLiteral("EKSTREODENEN.MDF File is not found. If there is a file missing of 5, it can not "
                               "work..."));
        refused("differing password lines", Reason::PasswordsDiffer, DataFile::KART, false,
                QStringLiteral("The passwords of the 5 files are not the same. You have to carry all 5 *.mdf files "
                               "everytime..."));
        refused("record cut short", Reason::BadStructure, DataFile::TAKSIT, false,
                QStringLiteral("TAKSIT.MDF is damaged at line 6: the file ends inside a record that starts there (a "
                               "record has 4 lines). KESENOT does not open it, so that no change is built on a file it "
                               "cannot read whole. No data file was changed."));
        // Only the start of the message is fixed here; the folder named after it is checked in
        // aMissingFileIsNamedWithTheDataFolder.
        refused("not a file", Reason::NotUsable, DataFile::DATA, false, QStringLiteral("DATA.MDF in the data folder "));
        refused("encrypted, exchanged file", Reason::Exchanged, DataFile::TAKSIT, true,
                QStringLiteral("TAKSIT.MDF holds the data of KART.MDF: the encrypted data files were exchanged or "
                               "renamed. KESENOT does not open them, so that no record lands in the wrong place. No "
                               "data file was changed."));
        refused("encrypted, one file scrambled", Reason::Damaged, DataFile::KART, true,
                QStringLiteral("KART.MDF cannot be opened: it is damaged, cut short, or not encrypted like the other "
                               "data files."));
        for (const char* state : {"encrypted", "encrypted, working copies left"}) {
            // An encrypted set waits for its password with no password line yet, and any working
            // copies left must be removed.
            QTest::newRow(state) << QString::fromLatin1(state) << Action::AskForKey << QByteArray() << false << true
                                 << -1 << DataFile::DATA << false << QString();
        }
    }

    void decidesFromTheFilesAtRest()
    {
        QFETCH(QString, state);
        QFETCH(SetOpening::Decision::Action, action);
        QFETCH(QByteArray, passwordLine);
        QFETCH(bool, hint);
        QFETCH(bool, removeWorkingCopies);
        QFETCH(int, reason);
        QFETCH(DataFile, file);
        QFETCH(bool, encrypted);
        QFETCH(QString, message);

        TempFolders folders;
        DataFileSet set(folders.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        lay(state, copies);
        // The working copy is read before deciding, so the comparison at the end can show that
        // deciding wrote or removed nothing.
        const QByteArray workBefore = TempFolders::readAll(set.workingPath(DataFile::DATA));
        const SetOpening::Decision decision = SetOpening::decide(set);
        QCOMPARE(decision.action, action);
        QCOMPARE(decision.passwordLine, passwordLine);
        QCOMPARE(decision.showHint, hint);
        QCOMPARE(decision.removeWorkingCopies, removeWorkingCopies);
        QCOMPARE(decision.refusal.has_value(), reason >= 0);
        if (decision.refusal) {
            QCOMPARE(int(decision.refusal->reason), reason);
            QCOMPARE(decision.refusal->file, file);
            QCOMPARE(decision.encrypted, encrypted);
            // startsWith lets a message go on past the fixed part the row gives.
            QVERIFY2(decision.message.startsWith(message), qPrintable(decision.message));
        }
        // A header comes with the decision exactly when it asks for the key, since the key is
        // derived from that header.
        QCOMPARE(decision.header.has_value(), action == SetOpening::Decision::Action::AskForKey);
        // Deciding reads; it neither writes nor removes a file.
        QCOMPARE(TempFolders::readAll(set.workingPath(DataFile::DATA)), workBefore);
    }

    void aMissingFileIsNamedWithTheDataFolder()
    {
        TempFolders folders;
        DataFileSet set(folders.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        lay(QStringLiteral("not a file"), copies);
        const SetOpening::Decision decision = SetOpening::decide(set);
        // The refusal for an unusable DATA path names the data folder and ends by saying that
        // nothing was read or changed.
        QVERIFY(decision.message.contains(folders.dataFolder()));
        QVERIFY(decision.message.endsWith(QStringLiteral("No data file was read or changed.")));
    }

    void thePasswordOfAnEncryptedSetOpensItOrIsAskedAgain()
    {
        using Action = SetOpening::Decision::Action;
        TempFolders folders;
        DataFileSet set(folders.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        lay(QStringLiteral("encrypted"), copies);
        // The header that decide returns is the one the key is derived from here.
        const SealHeader header = *SetOpening::decide(set).header;

        const SetOpening::Decision wrong = SetOpening::afterUnlock(form.unlock("falsch", header), "falsch");
        QCOMPARE(wrong.action, Action::WrongPassword);
        // A wrong password keeps no password line, so nothing can go on under it.
        QVERIFY(wrong.passwordLine.isEmpty());

        const SetOpening::Decision right = SetOpening::afterUnlock(form.unlock(kPassword, header), kPassword);
        QCOMPARE(right.action, Action::Open);
        QCOMPARE(right.passwordLine, kPassword);
        QVERIFY(!right.showHint);
    }

    void whatThePasswordFoundDecides_data()
    {
        using Action = SetOpening::Decision::Action;
        using Unlock = DataFileSet::Unlock;
        using Reason = DataFileSet::SetCheck::Reason;
        QTest::addColumn<Unlock>("outcome");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("reason");
        // Failure to make a key ends the run with a memory message; every other outcome is refused
        // under the reason of the same name.
        QTest::newRow("no key") << Unlock::Failed << Action::End << -1;
        QTest::newRow("damaged") << Unlock::Damaged << Action::Refuse << int(Reason::Damaged);
        QTest::newRow("another line") << Unlock::PasswordsDiffer << Action::Refuse << int(Reason::PasswordsDiffer);
        QTest::newRow("another save") << Unlock::OtherSave << Action::Refuse << int(Reason::OtherSave);
        QTest::newRow("not whole") << Unlock::BadStructure << Action::Refuse << int(Reason::BadStructure);
    }

    void whatThePasswordFoundDecides()
    {
        QFETCH(DataFileSet::Unlock, outcome);
        QFETCH(SetOpening::Decision::Action, action);
        QFETCH(int, reason);
        DataFileSet::UnlockResult result{outcome, DataFile::EKSTREODENECEK, DataFileSet::BadLine{7, "a new month"}};
        const SetOpening::Decision decision = SetOpening::afterUnlock(result, kPassword);
        QCOMPARE(decision.action, action);
        QVERIFY(decision.passwordLine.isEmpty());
        // Every refusal here comes from an encrypted set; only End may leave encrypted unset.
        QVERIFY(decision.encrypted || action == SetOpening::Decision::Action::End);
        if (reason < 0) {
            QCOMPARE(decision.message,
                     QStringLiteral("KESENOT could not make the key of the data files: there is not enough memory."));
            return;
        }
        QCOMPARE(int(decision.refusal->reason), reason);
        QCOMPARE(decision.refusal->file, DataFile::EKSTREODENECEK);
        QVERIFY(decision.refusal->encrypted);
        if (outcome == DataFileSet::Unlock::BadStructure)
            QCOMPARE(decision.refusal->line, 7);
    }

    void backupsOfferedInPlaceOfARefusedSet()
    {
        TempFolders folders;
        DataFileSet set(folders.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        lay(QStringLiteral("whole"), copies);
        QString error;
        // The daily backup is taken while the set is still whole, under a fixed time so its name
        // does not depend on the clock.
        QVERIFY2(Backups::makeDaily(set, QDateTime(QDate(2026, 12, 12), QTime(9, 30)), &error), qPrintable(error));
        // The backup holds the data folder's own set: it would only be refused again.
        QVERIFY(SetOpening::backupsToOffer(folders.places(), false, {}).isEmpty());

        // Laying the differing password lines afterwards makes the data folder's set refused while
        // the backup stays whole.
        lay(QStringLiteral("differing password lines"), copies);
        const QList<Backups::Entry> offered = SetOpening::backupsToOffer(folders.places(), false, {});
        QCOMPARE(offered.size(), 1);
        QVERIFY(!offered[0].encrypted);
        // Not twice in one run, and a scrambled one never in place of an encrypted set.
        QVERIFY(SetOpening::backupsToOffer(folders.places(), false, {offered[0].name}).isEmpty());
        QVERIFY(SetOpening::backupsToOffer(folders.places(), true, {}).isEmpty());
    }

    void anEncryptedBackupOpensWithItsPassword()
    {
        TempFolders folders;
        DataFileSet set(folders.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        lay(QStringLiteral("encrypted"), copies);
        QString error;
        QVERIFY2(Backups::makeDaily(set, QDateTime(QDate(2026, 12, 12), QTime(9, 30)), &error), qPrintable(error));
        // The files are exchanged after the backup, so the data folder's set is refused while the
        // backup still holds the whole encrypted set.
        exchange(set, DataFile::TAKSIT, DataFile::KART);
        QVERIFY(SetOpening::isPartlyEncrypted(set));
        const QList<Backups::Entry> offered = SetOpening::backupsToOffer(folders.places(), true, {});
        QCOMPARE(offered.size(), 1);
        QVERIFY(offered[0].encrypted);
        // A backup's key is derived from the header recorded for that backup, not from the data
        // folder's files.
        const auto right = Backups::deriveBackupKey(kPassword, offered[0].header);
        QCOMPARE(SetOpening::backupOpens(folders.places(), offered[0], *right, kPassword), DataFileSet::Unlock::Opened);
        const auto wrong = Backups::deriveBackupKey("falsch", offered[0].header);
        QCOMPARE(SetOpening::backupOpens(folders.places(), offered[0], *wrong, "falsch"),
                 DataFileSet::Unlock::WrongPassword);
    }
};

QTEST_GUILESS_MAIN(TestSetOpening)
#include "TestSetOpening.moc"
