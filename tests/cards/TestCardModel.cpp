#include "cards/CardModel.h"
#include "platform/CodePage.h"
#include "store/AtRestWriter.h"
#include "support/TestRun.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>

using Lines = QList<QByteArray>;

namespace {

Lines card(const QByteArray& name, const QByteArray& bank = "Ziraat", const QByteArray& note = "")
{
    Lines lines{name,   bank,    "4543 1234 5678 9012", "Ayse", "", "12/27", "123", "visa", "998877", "4321",
                "ayse", "secret"};
    lines += Lines{note, "", "", "", "", "", ""};
    return lines;
}

CardRecord record(const Lines& lines)
{
    CardRecord r;
    for (int f = 0; f < CardFile::kFields; ++f)
        r[f] = CodePage::decode(lines.value(f));
    return r;
}

QList<CardRecord> records(const Lines& lines)
{
    return CardFile::parse(CodePage::decodeLines(lines));
}

// The working copies of a set with a card file and the model over it, read as the Load reads it.
struct Cards
{
    TestRun run;
    std::unique_ptr<CardModel> model;

    explicit Cards(const Lines& cards)
    {
        run.writeSet("kuzgun", {{}, {}, {}, {}, cards});
        run.writeSettings(",", "gg/aa/yyyy");
        if (!run.openWorkingCopies())
            return;
        model = std::make_unique<CardModel>(*run.workingSet);
        model->reload();
    }
    Lines atRest() const { return TempFolders::unscrambledLines(run.set().atRestPath(DataFile::KART)); }
    QByteArray working() const { return TempFolders::readAll(run.set().workingPath(DataFile::KART)); }
    QList<QByteArray> dataFolder() const
    {
        QList<QByteArray> files;
        for (DataFile f : DataFileSet::files())
            files.append(TempFolders::readAll(run.set().atRestPath(f)));
        return files;
    }
    bool change(const QString& kind, int row, const CardRecord& card) const
    {
        if (kind == QLatin1String("add"))
            return model->add(card);
        if (kind == QLatin1String("edit"))
            return model->edit(row, card);
        return model->remove(row);
    }
};

const Lines kCards = card("Gold") + card("Bonus", "Garanti", "pin hint") + card("Maxi");

// The cards of a model after its changes against those of a model that reads the same working copy afresh.
void compareWithFreshRead(const Cards& c)
{
    CardModel fresh(*c.run.workingSet);
    fresh.reload();
    QCOMPARE(c.model->cards(), fresh.cards());
}

} // namespace

Q_DECLARE_METATYPE(CardRecord)

class TestCardModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheCards()
    {
        Cards c(kCards);
        QVERIFY(c.model);
        QCOMPARE(c.model->cards().size(), 3);
        QCOMPARE(c.model->cards()[1], record(card("Bonus", "Garanti", "pin hint")));

        Cards none({});
        QCOMPARE(none.model->cards(), QList<CardRecord>());
    }

    // Every change is in the data folder when it returns, and the values are what the file holds.
    void changes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("row");
        QTest::addColumn<Lines>("given");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<Lines>("file");
        QTest::newRow("add at the end") << "add" << -1 << card("New", "Akbank") << true
                                        << kCards + card("New", "Akbank");
        QTest::newRow("add a name alone: eighteen empty fields")
            << "add" << -1 << Lines{"Only"} << true << kCards + Lines{"Only"} + Lines(18);
        QTest::newRow("edit in its place") << "edit" << 1 << card("Bonus", "Garanti", "new hint") << true
                                           << card("Gold") + card("Bonus", "Garanti", "new hint") + card("Maxi");
        QTest::newRow("edit keeps the card's name")
            << "edit" << 2 << card("Renamed", "Is") << true
            << card("Gold") + card("Bonus", "Garanti", "pin hint") + card("Maxi", "Is");
        QTest::newRow("edit past the last card") << "edit" << 3 << card("X") << false << kCards;
        QTest::newRow("remove the second of three") << "remove" << 1 << Lines{} << true << card("Gold") + card("Maxi");
        QTest::newRow("remove without a row") << "remove" << -1 << Lines{} << false << kCards;
    }
    void changes()
    {
        QFETCH(QString, kind);
        QFETCH(int, row);
        QFETCH(Lines, given);
        QFETCH(bool, changed);
        QFETCH(Lines, file);
        Cards c(kCards);
        QVERIFY(c.model);
        const QList<QByteArray> before = c.dataFolder();
        QSignalSpy signalled(c.model.get(), &CardModel::changed);

        QCOMPARE(c.change(kind, row, record(given)), changed);
        QCOMPARE(signalled.size(), changed ? 1 : 0);
        QVERIFY(c.model->lastChangeSaved());
        QVERIFY(!c.run.workingSet->isBehind());
        QCOMPARE(c.atRest(), Lines{"kuzgun"} + file);
        if (!changed)
            QCOMPARE(c.dataFolder(), before);
        QCOMPARE(c.model->cards(), records(file));
        QVERIFY(c.run.prompter.shown.isEmpty());
        compareWithFreshRead(c);
    }

    // The values follow a change from the card written and stay what a fresh read of the working copy gives, also
    // where the file holds other than what was handed to it.
    void valuesAreThoseOfAFreshRead_data()
    {
        QTest::addColumn<Lines>("cards");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("row");
        QTest::addColumn<CardRecord>("given");

        CardRecord lacking = record(card("\xc7ok"));
        lacking[3] = QStringLiteral("\u0416 owner");
        CardRecord broken = record(card("Broken"));
        broken[5] = QStringLiteral("12/\n27");
        QTest::newRow("add letters the code page lacks") << kCards << "add" << -1 << lacking;
        QTest::newRow("edit letters the code page lacks") << kCards << "edit" << 1 << lacking;
        QTest::newRow("add with a line break") << kCards << "add" << -1 << broken;
        QTest::newRow("edit with a line break") << kCards << "edit" << 0 << broken;
        QTest::newRow("add after a card cut short") << kCards.mid(0, 30) << "add" << -1 << record(card("New"));
        QTest::newRow("edit a card cut short") << kCards.mid(0, 30) << "edit" << 1 << record(card("x", "Is"));
        QTest::newRow("remove before a card cut short") << kCards.mid(0, 30) << "remove" << 0 << CardRecord{};
        QTest::newRow("add to an empty file") << Lines{} << "add" << -1 << record(card("First"));
    }
    void valuesAreThoseOfAFreshRead()
    {
        QFETCH(Lines, cards);
        QFETCH(QString, kind);
        QFETCH(int, row);
        QFETCH(CardRecord, given);
        Cards c(cards);
        QVERIFY(c.model);
        QSignalSpy signalled(c.model.get(), &CardModel::changed);
        QVERIFY(c.change(kind, row, given));
        QCOMPARE(signalled.size(), 1);
        compareWithFreshRead(c);
        // And again, on what the first change left.
        QVERIFY(c.model->add(record(card("Then"))));
        compareWithFreshRead(c);
    }

    // A working copy the working set had to bring back from the data folder holds what was saved, not what the
    // model last wrote: the change goes onto what was saved and the values are read from it again.
    void aWorkingCopyBroughtBackIsReadAgain()
    {
        Cards c(kCards);
        AtRestWriter::setFaultHook([](AtRestWriter::Step, const QString&) { return EIO; });
        QVERIFY(c.model->add(record(card("Unsaved"))));
        AtRestWriter::setFaultHook({});
        TempFolders::writeAll(c.run.set().workingPath(DataFile::KART), "kuzgun\r\nfrom outside\r\n");
        QSignalSpy problems(c.run.workingSet.get(), &WorkingSet::problem);

        QVERIFY(c.model->add(record(card("After"))));
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems[0][0].toString().contains(QLatin1String("KART.MDF was changed outside KESENOT")));
        QCOMPARE(c.model->cards(), records(kCards + card("After")));
        compareWithFreshRead(c);
    }

    // Reading takes what the working copy holds and writes nothing into the data folder.
    void reloadWritesNothing()
    {
        Cards c(kCards);
        QVERIFY(c.run.workingSet->rewriteRecords(
            DataFile::KART, [](const QStringList& lines) { return lines.mid(0, CardFile::kFields); }));
        const QList<QByteArray> before = c.dataFolder();
        QSignalSpy signalled(c.model.get(), &CardModel::changed);
        c.model->reload();
        QCOMPARE(signalled.size(), 1);
        QCOMPARE(c.model->cards(), records(card("Gold")));
        QCOMPARE(c.dataFolder(), before);
        QCOMPARE(c.atRest(), Lines{"kuzgun"} + kCards);
    }

    // The data folder refuses the save: the card stands in the working copy and the values, the set is behind and
    // the user is told, and the next change brings both into the data folder.
    void refusedSaveIsReported()
    {
        Cards c(kCards);
        QSignalSpy problems(c.run.workingSet.get(), &WorkingSet::problem);
        QSignalSpy behind(c.run.workingSet.get(), &WorkingSet::behindChanged);
        AtRestWriter::setFaultHook([](AtRestWriter::Step, const QString&) { return EIO; });
        const bool added = c.model->add(record(card("New")));
        AtRestWriter::setFaultHook({});
        QVERIFY(added);
        QVERIFY(!c.model->lastChangeSaved());
        QCOMPARE(behind.size(), 1);
        QCOMPARE(behind[0][0].toBool(), true);
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems[0][0].toString().startsWith(QLatin1String("The last change could not be saved")));
        QVERIFY(problems[0][0].toString().contains(QString::fromLocal8Bit(std::strerror(EIO))));
        QCOMPARE(c.atRest(), Lines{"kuzgun"} + kCards);
        QCOMPARE(c.model->cards(), records(kCards + card("New")));
        compareWithFreshRead(c);

        QVERIFY(c.model->remove(0));
        QVERIFY(c.model->lastChangeSaved());
        QCOMPARE(behind.size(), 2);
        QCOMPARE(behind[1][0].toBool(), false);
        QCOMPARE(c.atRest(), Lines{"kuzgun"} + card("Bonus", "Garanti", "pin hint") + card("Maxi") + card("New"));
    }

    // The working copy cannot be rewritten: the user is told, and the file and the values stay as they were.
    void failedRewriteChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("row");
        QTest::newRow("add") << "add" << -1;
        QTest::newRow("edit") << "edit" << 1;
        QTest::newRow("remove") << "remove" << 0;
    }
    void failedRewriteChangesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(int, row);
        Cards c(kCards);
        const QByteArray working = c.working();
        const QList<QByteArray> before = c.dataFolder();
        // A folder where the temporary file of the rewrite must go: it cannot be written.
        QVERIFY(QDir().mkpath(c.run.set().transferPath() + QStringLiteral("/x")));
        QSignalSpy problems(c.run.workingSet.get(), &WorkingSet::problem);
        QSignalSpy signalled(c.model.get(), &CardModel::changed);

        QVERIFY(!c.change(kind, row, record(card("Bonus", "changed"))));
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems[0][0].toString().startsWith(QLatin1String("This change could not be saved")));
        QCOMPARE(signalled.size(), 0);
        QCOMPARE(c.working(), working);
        QCOMPARE(c.dataFolder(), before);
        QCOMPARE(c.model->cards(), records(kCards));
    }
};

QTEST_MAIN(TestCardModel)
#include "TestCardModel.moc"
