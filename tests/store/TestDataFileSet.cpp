/*
 * Tests how the five data files move between a scrambled at-rest form in the data folder and plain
 * CR LF working copies in the work folder. Each test builds a fresh TempFolders, a DataFileSet
 * over its places, an AtRestForm over the set and WorkingCopies over both. It then writes at-rest
 * files, calls makeWorkingCopies, edits working copies and calls commitAll or changePassword. The
 * checks cover byte-identical round trips, 0600 modes, missing or unreadable files and refused
 * sets. They also cover the order of AtRestWriter's steps, seen through its fault hook, and a
 * sealed WorkingCopies that writes nothing.
 */
#include "store/AtRestWriter.h"
#include "store/DataFileSet.h"
#include "store/Scrambler.h"
#include "store/SealedFile.h"
#include "store/WorkingCopies.h"
#include "support/LedgerBlock.h"
#include "support/TempFolders.h"

#include <QDir>
#include <QFile>
#include <QTest>

using Lines = QList<QByteArray>;

namespace {

// Writes one scrambled at-rest file per DataFile, in the order DataFileSet::files() gives. Each
// file starts with the password line, followed by the records entry at the same position if there
// is one. With two entries, for example, DATA and TAKSIT get them and the other three hold only
// the password.
void writeSet(const TempFolders& tmp, const DataFileSet& set, const QByteArray& password,
              const QList<Lines>& records = {})
{
    // i keeps records in step with the position in files(), since the loop itself walks DataFile
    // values.
    int i = 0;
    for (DataFile f : DataFileSet::files()) {
        Lines lines{password};
        if (i < records.size())
            lines += records[i];
        TempFolders::writeScrambled(set.atRestPath(f), lines);
        ++i;
    }
    // tmp is never read; Q_UNUSED keeps the compiler quiet about it.
    Q_UNUSED(tmp);
}

} // namespace

// Each slot is a separate Qt Test case with its own TempFolders, so no test sees another's files.
class TestDataFileSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Scrambling the working copies must give back exactly the at-rest bytes they came from. This
    // shows that unscrambling and scrambling invert each other and that scrambling gives the same
    // bytes each time.
    void unscrambleThenScrambleGivesTheSameBytes()
    {
        TempFolders tmp;
        DataFileSet set(tmp.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        writeSet(tmp, set, "pw", {{"TARIH20083", "bread, milk", "12,50"}, {"tv", "15.03.2008 ", "1200", "12"}});
        QByteArray before[DataFileSet::kCount];
        for (int i = 0; i < DataFileSet::kCount; ++i)
            before[i] = TempFolders::readAll(set.atRestPath(DataFileSet::files()[i]));

        QVERIFY(copies.makeWorkingCopies());
        QCOMPARE(TempFolders::readAll(set.workingPath(DataFile::DATA)),
                 QByteArray("pw\r\nTARIH20083\r\nbread, milk\r\n12,50\r\n"));
        QCOMPARE(TempFolders::mode(set.workingPath(DataFile::DATA)), 0600);
        // The at-rest files hold a scrambled image with as many lines.
        for (DataFile f : DataFileSet::files()) {
            // Scrambling keeps the line count of each file, checked file by file.
            QCOMPARE(LineFile::read(set.atRestPath(f)).lines.size(), LineFile::read(set.workingPath(f)).lines.size());
        }

        // Deleting the at-rest files first shows that commitAll recreates them and does not patch
        // the old ones.
        for (DataFile f : DataFileSet::files())
            QFile::remove(set.atRestPath(f));
        QVERIFY(copies.commitAll());
        for (int i = 0; i < DataFileSet::kCount; ++i) {
            QCOMPARE(TempFolders::readAll(set.atRestPath(DataFileSet::files()[i])), before[i]);
            QCOMPARE(TempFolders::mode(set.atRestPath(DataFileSet::files()[i])), 0600);
        }
        // Twice gives byte-identical files.
        QVERIFY(copies.commitAll());
        // A second commit with nothing changed leaves DATA's bytes as they were.
        QCOMPARE(TempFolders::readAll(set.atRestPath(DataFile::DATA)), before[0]);
    }

    void passwordOnlyFileScramblesToOneLine()
    {
        TempFolders tmp;
        DataFileSet set(tmp.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        // Only a working copy exists here; commitAll still creates the at-rest file as one
        // scrambled line plus CR LF.
        TempFolders::writeAll(set.workingPath(DataFile::KART), "kuzgun\r\n");
        QVERIFY(copies.commitAll());
        QCOMPARE(TempFolders::readAll(set.atRestPath(DataFile::KART)), Scrambler::scramble("kuzgun") + "\r\n");
    }

    void staleWorkingCopiesAreReplaced()
    {
        TempFolders tmp;
        DataFileSet set(tmp.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        writeSet(tmp, set, "pw");
        // Working copies left from before are overwritten by makeWorkingCopies, not kept or
        // merged.
        for (DataFile f : DataFileSet::files())
            TempFolders::writeAll(set.workingPath(f), "stale\r\nfrom an earlier run\r\n");
        QVERIFY(copies.makeWorkingCopies());
        for (DataFile f : DataFileSet::files())
            QCOMPARE(TempFolders::readAll(set.workingPath(f)), QByteArray("pw\r\n"));
    }

    void missingFilesArePassedOver()
    {
        TempFolders tmp;
        DataFileSet set(tmp.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        writeSet(tmp, set, "pw");
        // With TAKSIT missing at rest, makeWorkingCopies still succeeds and leaves TAKSIT's
        // existing working copy untouched.
        QFile::remove(set.atRestPath(DataFile::TAKSIT));
        TempFolders::writeAll(set.workingPath(DataFile::TAKSIT), "kept\r\n");
        QVERIFY(copies.makeWorkingCopies());
        QCOMPARE(TempFolders::readAll(set.workingPath(DataFile::TAKSIT)), QByteArray("kept\r\n"));

        // With one working copy gone, the other four are scrambled and the fifth at-rest file stays.
        writeSet(tmp, set, "pw");
        const QByteArray kart = TempFolders::readAll(set.atRestPath(DataFile::KART));
        QVERIFY(copies.makeWorkingCopies());
        for (DataFile f : DataFileSet::files())
            TempFolders::writeAll(set.workingPath(f), "new\r\n");
        QFile::remove(set.workingPath(DataFile::KART));
        QVERIFY(copies.commitAll());
        QCOMPARE(TempFolders::readAll(set.atRestPath(DataFile::KART)), kart);
        // DATA's working copy held only "new", so its at-rest file now unscrambles to that one
        // line.
        QCOMPARE(TempFolders::unscrambledLines(set.atRestPath(DataFile::DATA)), Lines{"new"});
    }

    // A DATA.MDF that exists but cannot be read makes makeWorkingCopies fail and name the file.
    // The stale working copy is deleted, not left looking current, and KART's copy is still made.
    void unreadableAtRestFileNeverBecomesAnEmptyWorkingCopy()
    {
        TempFolders tmp;
        DataFileSet set(tmp.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        writeSet(tmp, set, "pw");
        QFile::remove(set.atRestPath(DataFile::DATA));
        QDir().mkdir(set.atRestPath(DataFile::DATA)); // exists, but cannot be read as a file
        TempFolders::writeAll(set.workingPath(DataFile::DATA), "stale\r\n");
        QString error;
        QVERIFY(!copies.makeWorkingCopies(&error));
        QVERIFY(error.contains(QLatin1String("DATA.MDF")));
        QVERIFY(!QFile::exists(set.workingPath(DataFile::DATA)));
        QCOMPARE(TempFolders::readAll(set.workingPath(DataFile::KART)), QByteArray("pw\r\n"));
    }

    // When one at-rest file cannot be replaced, commitAll fails, names it, and replaces no at-rest
    // file.
    void failedScrambleReplacesNoAtRestFile()
    {
        TempFolders tmp;
        DataFileSet set(tmp.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        writeSet(tmp, set, "pw");
        QVERIFY(copies.makeWorkingCopies());
        for (DataFile f : DataFileSet::files())
            TempFolders::writeAll(set.workingPath(f), "pw\r\nchanged\r\n");
        // KART.MDF at rest turns into a folder: its new content cannot take the name.
        QFile::remove(set.atRestPath(DataFile::KART));
        QDir().mkdir(set.atRestPath(DataFile::KART));
        QString error;
        QVERIFY(!copies.commitAll(&error));
        QVERIFY(error.contains(QLatin1String("KART.MDF")));
        QCOMPARE(TempFolders::unscrambledLines(set.atRestPath(DataFile::DATA)), Lines{"pw"});
        // Four plain files remain, the untouched at-rest ones, besides the KART folder, so no
        // temporary file is left behind.
        QCOMPARE(QDir(tmp.dataFolder()).entryList(QDir::Files | QDir::Hidden).size(), 4);
    }

    // A save of a scrambled set replaces the one file that changed, through the checked writer, and touches no
    // other file of the data folder.
    void aSaveWritesOnlyTheFileThatChanged()
    {
        TempFolders tmp;
        DataFileSet set(tmp.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        // The fourth records entry goes to EKSTREODENEN, fourth in files() order; its working copy
        // then changes 12,50 to 13,75.
        writeSet(tmp, set, "pw", {{}, {}, {}, {"paid line", "12,50"}});
        QVERIFY(copies.makeWorkingCopies());
        QMap<DataFile, QByteArray> before;
        for (DataFile f : DataFileSet::files())
            before[f] = TempFolders::readAll(set.atRestPath(f));
        TempFolders::writeAll(set.workingPath(DataFile::EKSTREODENEN), "pw\r\npaid line\r\n13,75\r\n");

        QList<std::pair<AtRestWriter::Step, QString>> steps;
        // The hook logs each step and path and returns 0 every time; the save still succeeds.
        AtRestWriter::setFaultHook([&](AtRestWriter::Step step, const QString& path) {
            steps.append({step, path});
            return 0;
        });
        QString error;
        const bool saved = copies.commitAll(&error);
        // The hook is cleared before QVERIFY2, which returns on failure and would otherwise leave
        // it set for later tests.
        AtRestWriter::setFaultHook({});
        QVERIFY2(saved, qPrintable(error));

        const QString target = set.atRestPath(DataFile::EKSTREODENEN);
        const QString temp = AtRestWriter::temporaryPath(target);
        using Step = AtRestWriter::Step;
        // The one changed file is written to a temporary path, which is synced and closed. It is
        // then renamed over the target, and the data folder is synced last; no other file shows up
        // in the log.
        const QList<std::pair<Step, QString>> expected = {{Step::Create, temp},   {Step::Write, temp},
                                                          {Step::Sync, temp},     {Step::Close, temp},
                                                          {Step::Rename, target}, {Step::SyncFolder, tmp.dataFolder()}};
        QCOMPARE(steps, expected);
        QCOMPARE(TempFolders::unscrambledLines(target), (Lines{"pw", "paid line", "13,75"}));
        for (DataFile f : DataFileSet::files()) {
            if (f != DataFile::EKSTREODENEN)
                QCOMPARE(TempFolders::readAll(set.atRestPath(f)), before[f]);
        }
        // A save with nothing changed writes nothing.
        steps.clear();
        // The hook is set again to show that the second save calls no writer step at all.
        AtRestWriter::setFaultHook([&](AtRestWriter::Step step, const QString& path) {
            steps.append({step, path});
            return 0;
        });
        QVERIFY(copies.commitAll(&error));
        AtRestWriter::setFaultHook({});
        QVERIFY(steps.isEmpty());
    }

    // A scrambled password line that reads as a whole, valid encrypted header is still a scrambled set: the five
    // files are CR LF text throughout and agree on it, which sealed files never do.
    void aScrambledLineLikeAnEncryptedHeaderIsScrambled_data()
    {
        // Each row builds a line shaped like the header of that sealed version.
        QTest::addColumn<int>("version");
        QTest::newRow("like the first sealed version") << 1;
        QTest::newRow("like the bound version") << 2;
    }
    void aScrambledLineLikeAnEncryptedHeaderIsScrambled()
    {
        QFETCH(int, version);
        TempFolders tmp;
        DataFileSet set(tmp.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        // The line is the version's magic, 32 'A' bytes, two little-endian 64-bit values, extra
        // fields for version 2, and 64 'B' bytes.
        QByteArray line = SealedFile::magicOf(version).toByteArray() + QByteArray(32, 'A');
        // Each value goes in as 8 bytes, least significant first. 3 gives 03 then seven zeros; 64
        // MiB is 0x4000000, giving 00 00 00 04 then four zeros.
        for (quint64 value : {quint64(3), quint64(64) * 1024 * 1024})
            for (int b = 0; b < 8; ++b)
                line.append(char((value >> (8 * b)) & 0xff));
        if (version == 2) // a generation, a name and no rules
            line += QByteArray(8, 'C') + '\x08' + "DATA.MDF" + '\x00';
        line += QByteArray(64, 'B'); // as long as a header with its first chunk
        SealHeader header;
        // This is a precondition: taken alone, the line passes as a sealed header.
        QCOMPARE(SealedFile::kindOf(line, &header), SealedFile::Kind::Sealed);
        for (DataFile f : DataFileSet::files())
            TempFolders::writeAll(set.atRestPath(f), line + "\r\n");
        // checkSet still calls the set scrambled and keeps the raw line as firstLines[0].
        const DataFileSet::SetCheck check = set.checkSet();
        QVERIFY(!check.refusal());
        QVERIFY(!check.isEncrypted());
        QCOMPARE(check.firstLines[0], line);
        QVERIFY(copies.makeWorkingCopies());
        // The working copy is the unscrambled line, which shows that the set was treated as
        // scrambled.
        QCOMPARE(TempFolders::readAll(set.workingPath(DataFile::KART)), Scrambler::unscramble(line) + "\r\n");
    }

    void setCheckReportsFirstMissingAndFirstLines()
    {
        TempFolders tmp;
        DataFileSet set(tmp.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        // ledgerBlock supplies DATA's records; the other four files hold only the password.
        writeSet(tmp, set, "pw", {ledgerBlock("TARIH20083")});
        DataFileSet::SetCheck check = set.checkSet();
        QVERIFY(!check.missing);
        QVERIFY(!check.refusal());
        // firstLines holds line one as stored at rest, so it is the scrambled password.
        QCOMPARE(check.firstLines[0], Scrambler::scramble("pw"));

        QFile::remove(set.atRestPath(DataFile::EKSTREODENEN));
        QFile::remove(set.atRestPath(DataFile::TAKSIT));
        check = set.checkSet();
        // With EKSTREODENEN and TAKSIT both gone, missing names TAKSIT, which comes earlier in
        // files() order.
        QCOMPARE(check.missing, std::optional<DataFile>(DataFile::TAKSIT));

        writeSet(tmp, set, "pw");
        // KART's password differs only in case, and that alone is refused as PasswordsDiffer.
        TempFolders::writeScrambled(set.atRestPath(DataFile::KART), {"PW"});
        QCOMPARE(set.checkSet().refusal()->reason, DataFileSet::SetCheck::Reason::PasswordsDiffer);

        // Files without any line count as an empty first line, and agree.
        for (DataFile f : DataFileSet::files())
            TempFolders::writeAll(set.atRestPath(f), QByteArray());
        // Five empty files give no refusal, and firstLines[0] is an empty array.
        check = set.checkSet();
        QVERIFY(!check.refusal());
        QCOMPARE(check.firstLines[0], QByteArray());
    }

    // No at-rest files exist and makeWorkingCopies is never called, so setPasswordLine alone
    // supplies line one.
    void rewriteKeepsLineOneAndUsesThePasswordLineForAMissingCopy()
    {
        TempFolders tmp;
        DataFileSet set(tmp.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        copies.setPasswordLine("pw");
        TempFolders::writeAll(set.workingPath(DataFile::EKSTREODENEN), "pw\r\nrent\r\n500\r\n");
        QString error;
        // The lambda gets the records without the password line; mid(2) drops "rent" and "500",
        // and line one is put back.
        QVERIFY(copies.rewriteWorkingCopy(
            DataFile::EKSTREODENEN, [](const Lines& records) { return records.mid(2); }, &error));
        QCOMPARE(TempFolders::readAll(set.workingPath(DataFile::EKSTREODENEN)), QByteArray("pw\r\n"));
        // The transfer file used while rewriting is gone afterwards.
        QVERIFY(!QFile::exists(set.transferPath()));

        // EKSTREODENECEK has no working copy yet; appendRecord creates one that starts with the
        // set password line.
        QVERIFY(copies.appendRecord(DataFile::EKSTREODENECEK, {"phone", "30"}, &error));
        QCOMPARE(TempFolders::readAll(set.workingPath(DataFile::EKSTREODENECEK)), QByteArray("pw\r\nphone\r\n30\r\n"));
    }

    void changePasswordRewritesLineOneEverywhere()
    {
        TempFolders tmp;
        DataFileSet set(tmp.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        // card is one KART record of blank lines, as many as recordLines gives, with its first
        // line set to "e".
        Lines card(DataFileSet::recordLines(DataFile::KART));
        card[0] = "e";
        writeSet(tmp, set, "old", {ledgerBlock("TARIH20083"), {"b", "c", "", ""}, {}, {"d", ""}, card});
        QVERIFY(copies.makeWorkingCopies());
        QString error;
        // changePassword rewrites line one of every working copy and at-rest file, and keeps all
        // other lines, even empty ones.
        QVERIFY(copies.changePassword("Yeni Şifre", &error));
        QCOMPARE(TempFolders::unscrambledLines(set.atRestPath(DataFile::TAKSIT)),
                 (Lines{"Yeni Şifre", "b", "c", "", ""}));
        QCOMPARE(TempFolders::unscrambledLines(set.atRestPath(DataFile::EKSTREODENECEK)), Lines{"Yeni Şifre"});
        // "Yeni Şifre" is 11 bytes in UTF-8, since Ş takes two. Adding CR LF, "e" and CR LF gives
        // the 16 bytes compared, and the card's blank lines follow.
        QCOMPARE(TempFolders::readAll(set.workingPath(DataFile::KART)).left(16), QByteArray("Yeni Şifre\r\ne\r\n"));
        QVERIFY(!set.checkSet().refusal());
        // Exactly five files in the work folder means no temporary file is left after the change.
        QCOMPARE(QDir(tmp.workFolder()).entryList(QDir::Files).size(), 5);
    }

    void changePasswordChangesNothingWhenOneCopyIsMissing()
    {
        TempFolders tmp;
        DataFileSet set(tmp.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        writeSet(tmp, set, "old", {{"a"}});
        QVERIFY(copies.makeWorkingCopies());
        QFile::remove(set.workingPath(DataFile::KART));
        QString error;
        // With KART's working copy missing, changePassword fails before writing, and DATA keeps
        // "old" both as a copy and at rest.
        QVERIFY(!copies.changePassword("new", &error));
        QVERIFY(error.contains(QLatin1String("KART.MDF")));
        QCOMPARE(TempFolders::readAll(set.workingPath(DataFile::DATA)), QByteArray("old\r\na\r\n"));
        QCOMPARE(TempFolders::unscrambledLines(set.atRestPath(DataFile::DATA)), (Lines{"old", "a"}));
    }

    void changePasswordPutsBackTheWorkingCopiesWhenTheDataFolderRefuses()
    {
        TempFolders tmp;
        DataFileSet set(tmp.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        writeSet(tmp, set, "old", {{"a"}});
        QVERIFY(copies.makeWorkingCopies());
        QFile::remove(set.atRestPath(DataFile::KART));
        QDir().mkdir(set.atRestPath(DataFile::KART));
        QString error;
        // Here the data folder refuses KART. The other four at-rest files keep "old", and all five
        // working copies are put back to "old".
        QVERIFY(!copies.changePassword("new", &error));
        for (DataFile f : {DataFile::DATA, DataFile::TAKSIT, DataFile::EKSTREODENECEK, DataFile::EKSTREODENEN})
            QCOMPARE(TempFolders::unscrambledLines(set.atRestPath(f)).value(0), QByteArray("old"));
        for (DataFile f : DataFileSet::files())
            QCOMPARE(LineFile::read(set.workingPath(f)).lines.value(0), QByteArray("old"));
    }

    void sealedSetWritesNothing()
    {
        TempFolders tmp;
        DataFileSet set(tmp.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        writeSet(tmp, set, "pw");
        // After seal, both making copies and appending records fail, and no working copy is
        // written.
        copies.seal();
        QVERIFY(!copies.makeWorkingCopies());
        QVERIFY(!copies.appendRecord(DataFile::DATA, {"x"}, nullptr));
        QVERIFY(!QFile::exists(set.workingPath(DataFile::DATA)));
    }

    void emptyDataFolderAndSuppliedSet()
    {
        TempFolders tmp;
        DataFileSet set(tmp.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        // A fresh data folder counts as empty when asked with the name AYIRAC.MDF, and stops
        // counting once the set is written.
        QVERIFY(set.isEmptyDataFolder(QStringLiteral("AYIRAC.MDF")));
        // writeSuppliedSet writes all five files at rest, each as the single scrambled line
        // "kuzgun", with mode 0600.
        QVERIFY(set.writeSuppliedSet(nullptr));
        QVERIFY(!set.isEmptyDataFolder(QStringLiteral("AYIRAC.MDF")));
        for (DataFile f : DataFileSet::files()) {
            QCOMPARE(TempFolders::unscrambledLines(set.atRestPath(f)), Lines{"kuzgun"});
            QCOMPARE(TempFolders::mode(set.atRestPath(f)), 0600);
        }
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application, and the moc include supplies the
// Q_OBJECT code for this class.
QTEST_GUILESS_MAIN(TestDataFileSet)
#include "TestDataFileSet.moc"
