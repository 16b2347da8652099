// Strong protection and restoring backups, driven through the windows and the File menu as a user would,
// with the files in the data folder checked afterwards.
#include "app/AppStyle.h"
#include "protection/BackupRestoreDialog.h"
#include "store/Backups.h"
#include "store/SealedFile.h"
#include "support/LedgerBlock.h"
#include "support/ModalDriver.h"
#include "support/Mount.h"
#include "support/Screenshots.h"
#include "support/StartupHarness.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>

#include <sys/resource.h>

using Lines = QList<QByteArray>;

namespace {

const QByteArray kPassword = "gizli";
const QByteArray kPurchase = "Washing machine";
const QByteArray kCardNumber = "4000 1234 5678 9010";

QList<Lines> records()
{
    Lines card{"Gold card", "Garanti", kCardNumber, "AHMET YILMAZ", "12/29", "737", "VISA"};
    card.resize(19);
    return {ledgerBlock("TARIH202612", {{"Salary", "3000,00", "Market", "120,50"}}),
            {kPurchase, "15.03.2026 ", "1200", "12"},
            {"Phone bill", "30,50"},
            {"Rent", "500"},
            card};
}

Lines workingCopies(const TestRun& run)
{
    Lines out;
    for (DataFile f : DataFileSet::files())
        out.append(TempFolders::readAll(run.set().workingPath(f)));
    return out;
}

Lines atRest(const TestRun& run)
{
    Lines out;
    for (DataFile f : DataFileSet::files())
        out.append(TempFolders::readAll(run.set().atRestPath(f)));
    return out;
}

QAction* menuEntry(StartupHarness& h, const char* name)
{
    return h.mainWindow()->findChild<QAction*>(QString::fromLatin1(name));
}

// The run's main window is up with 'password'.
bool open(StartupHarness& h, const QByteArray& password)
{
    h.restart();
    return h.startToPasswordWindow() && h.logIn(QString::fromUtf8(password));
}

bool encrypt(StartupHarness& h, const QByteArray& password)
{
    h.prompter.passwords = {QString::fromUtf8(password)};
    h.prompter.clear();
    menuEntry(h, "encryptDataFiles")->trigger();
    // What was done to the older backups follows the sentence.
    return !h.prompter.texts()
                .filter(QRegularExpression(
                    QStringLiteral("^The data files are encrypted\\. From now on they open only with your "
                                   "password\\.($|\n\n)")))
                .isEmpty();
}

void changePassword(StartupHarness& h, const QString& current, const QString& next)
{
    onNextModal([=](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(current);
        w->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(next);
        w->findChild<QLineEdit*>(QStringLiteral("Text3"))->setText(next);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    menuEntry(h, "sifredegistir")->trigger();
}

bool addCard(StartupHarness& h, const QString& name)
{
    QWidget* cards = h.mainWindow()->findChild<QWidget*>(QStringLiteral("CardTab"));
    cards->findChild<QLineEdit*>(QStringLiteral("KİSMİ"))->setText(name);
    cards->findChild<QLineEdit*>(QStringLiteral("KNO"))->setText(QStringLiteral("5000 0000 0000 0001"));
    h.prompter.clear();
    QTest::mouseClick(cards->findChild<QPushButton*>(QStringLiteral("Command5")), Qt::LeftButton);
    return h.prompter.texts().contains(QStringLiteral("Save complete...."));
}

// Chooses row 'row' of the backup list and restores it; the rows' texts go to 'rows'.
void restoreRow(StartupHarness& h, int row, QStringList* rows = nullptr)
{
    onNextModal([=](QWidget* w) {
        auto* list = w->findChild<QTreeWidget*>(QStringLiteral("backups"));
        if (rows) {
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                rows->append(list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1) +
                             QLatin1Char('|') + list->topLevelItem(i)->text(2));
            saveScreenshot(w, QStringLiteral("restore-backup"));
        }
        list->setCurrentItem(list->topLevelItem(row));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("restore")), Qt::LeftButton);
    });
    menuEntry(h, "restoreBackup")->trigger();
}

// The rows of the backup list (backup, size and form), which is closed again; 'password' is typed first.
QStringList listedBackups(StartupHarness& h, const QString& password)
{
    QStringList rows;
    onNextModal([&](QWidget* w) {
        auto* list = w->findChild<QTreeWidget*>(QStringLiteral("backups"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            rows.append(row->text(0) + QLatin1Char('|') + row->text(1) + QLatin1Char('|') + row->text(2));
        }
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    });
    h.prompter.passwords = {password};
    menuEntry(h, "restoreBackup")->trigger();
    return rows;
}

// Chooses the backup shown as 'which' and restores it.
void restoreNamed(StartupHarness& h, const QString& which)
{
    onNextModal([=](QWidget* w) {
        auto* list = w->findChild<QTreeWidget*>(QStringLiteral("backups"));
        const QList<QTreeWidgetItem*> rows = list->findItems(which, Qt::MatchExactly, 0);
        if (!rows.isEmpty())
            list->setCurrentItem(rows.first());
        QTest::mouseClick(w->findChild<QPushButton*>(rows.isEmpty() ? "cancel" : "restore"), Qt::LeftButton);
    });
    menuEntry(h, "restoreBackup")->trigger();
}

// Where the records can be read without a key under 'folder', backups included: each file holding one of them
// as it is or in the scramble that is the same for every copy of KESENOT.
QStringList readableRecords(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray content = TempFolders::readAll(path);
        for (const QByteArray& record : {kCardNumber, kPurchase, QByteArray("Phone bill"), QByteArray("Second card")}) {
            if (content.contains(record) || content.contains(Scrambler::scramble(record)))
                found.append(QDir(folder).relativeFilePath(path) + QLatin1Char(':') + QString::fromLatin1(record));
        }
    }
    return found;
}

// The backup folder 'name', holding the data folder's six files as they lie in 'from'.
void copySetInto(const QString& from, const Places& places, const QString& name)
{
    const QString to = Backups::folder(places) + QLatin1Char('/') + name;
    QDir().mkpath(to);
    for (const QString& file : QDir(from).entryList(QDir::Files))
        QFile::copy(from + QLatin1Char('/') + file, to + QLatin1Char('/') + file);
}

bool allSealed(const TestRun& run)
{
    for (const QByteArray& file : atRest(run)) {
        if (SealedFile::kindOf(file) != SealedFile::Kind::Sealed)
            return false;
    }
    return true;
}

// A set with the password "eski", started once on 1 December, which took that day's backup.
bool startedOnTheFirst(StartupHarness& h)
{
    h.writeSet("eski", records());
    h.writeSettings(",", "gg/aa/yyyy");
    h.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    if (!open(h, "eski"))
        return false;
    h.mainWindow()->shutdown();
    return true;
}

// Asks a window to paint every 20 ms and notes the longest time it went without painting.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* window) : m_window(window)
    {
        window->installEventFilter(this);
        m_clock.start();
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, window, qOverload<>(&QWidget::update));
        m_timer.start();
    }
    ~PaintWatch() override { m_window->removeEventFilter(this); }
    qint64 longestGap() const { return std::max(m_longest, m_clock.elapsed() - m_last); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint) {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        }
        return false;
    }

private:
    QWidget* m_window;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

} // namespace

class TestProtection : public QObject
{
    Q_OBJECT

    // An encrypted set with kPassword, made once through the menu and copied for each case.
    TempFolders m_encrypted;

    void writeEncryptedSet(StartupHarness& h)
    {
        for (const QString& name : QDir(m_encrypted.dataFolder()).entryList(QDir::Files))
            QVERIFY(QFile::copy(m_encrypted.dataFolder() + QLatin1Char('/') + name, h.tmp.places().dataPath(name)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppStyle::apply();
        StartupHarness h;
        h.writeSet(kPassword, records());
        h.writeSettings(",", "gg/aa/yyyy");
        QVERIFY(open(h, kPassword));
        QVERIFY(encrypt(h, kPassword));
        h.mainWindow()->shutdown();
        QDir().mkpath(m_encrypted.dataFolder());
        for (const char* name :
             {"DATA.MDF", "TAKSIT.MDF", "EKSTREODENECEK.MDF", "EKSTREODENEN.MDF", "KART.MDF", "AYIRAC.MDF"})
            QVERIFY(QFile::copy(h.tmp.places().dataPath(name), m_encrypted.places().dataPath(name)));
    }

    void encryptedSetOpensOnlyWithItsPassword()
    {
        StartupHarness h;
        h.writeSet(kPassword, records());
        h.writeSettings(",", "gg/aa/yyyy");
        QVERIFY(open(h, kPassword));
        const Lines plain = workingCopies(h);
        QVERIFY(encrypt(h, kPassword));
        QVERIFY(h.workingSet->form().isEncrypted());

        // Nothing of the records, the password or the card number is left at rest, plain or shifted.
        const Lines sealed = atRest(h);
        for (const QByteArray& file : sealed) {
            QVERIFY(file.startsWith(SealedFile::magic().toByteArray()));
            QCOMPARE(file.left(SealHeader::kSize), sealed[0].left(SealHeader::kSize));
            for (const QByteArray& secret : {kPurchase, kCardNumber, kPassword, QByteArray("Phone bill")}) {
                QVERIFY(!file.contains(secret));
                QVERIFY(!file.contains(Scrambler::scramble(secret)));
            }
        }
        // Changes go on reaching the data folder, encrypted.
        QVERIFY(addCard(h, QStringLiteral("Second card")));
        QVERIFY(TempFolders::readAll(h.set().atRestPath(DataFile::KART)) != sealed[4]);
        QVERIFY(!TempFolders::readAll(h.set().atRestPath(DataFile::KART)).contains("Second card"));
        h.mainWindow()->shutdown();
        QVERIFY(!h.anyWorkingCopy());

        // At the next start nothing is read before the password: no working copy, no main window, no hint. Plain
        // copies that a killed run left behind go at once.
        TempFolders::writeAll(h.set().workingPath(DataFile::KART), plain[4]);
        h.restart();
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(!h.anyWorkingCopy());
        QVERIFY(!h.mainWindow());
        QVERIFY(!h.passwordWindow()->findChild<QLabel*>(QStringLiteral("Label2"))->isVisibleTo(h.passwordWindow()));
        QVERIFY(!h.logIn(QStringLiteral("Gizli")));
        QCOMPARE(h.prompter.texts(), QStringList{"Password is incorrect... PLease check it."});
        QVERIFY(!h.anyWorkingCopy());
        h.clock.set(h.clock.now().addDays(1));
        QVERIFY(h.logIn(QString::fromUtf8(kPassword)));
        const Lines now = workingCopies(h);
        QCOMPARE(now.mid(0, 4), plain.mid(0, 4));
        QVERIFY(now[4].startsWith(plain[4]) && now[4].contains("Second card"));
        // The day's backup holds the files as they are, encrypted.
        const QString day =
            Backups::folder(h.tmp.places()) + QStringLiteral("/") + h.clock.today().toString(Qt::ISODate);
        QCOMPARE(TempFolders::readAll(day + QStringLiteral("/KART.MDF")),
                 TempFolders::readAll(h.set().atRestPath(DataFile::KART)));
        h.mainWindow()->shutdown();
    }

    // An encrypted file that opens with the password but whose records do not read whole (a month with a line
    // too many, sealed again with the set's own key) is refused by name and line once the password opened it;
    // nothing is loaded and nothing written.
    void encryptedRecordsThatDoNotReadWholeAreRefused()
    {
        StartupHarness h;
        writeEncryptedSet(h);
        const QString path = h.set().atRestPath(DataFile::DATA);
        SealHeader header;
        QCOMPARE(SealedFile::kindOf(TempFolders::readAll(path), &header), SealedFile::Kind::Sealed);
        const std::unique_ptr<SetKey> key = SealedFile::deriveKey(kPassword, header);
        QVERIFY(key);
        std::optional<SealedFile::Opened> opened = SealedFile::open(*key, TempFolders::readAll(path), "DATA.MDF");
        QVERIFY(opened && opened->binding);
        Lines lines = LineFile::splitLines(opened->plain);
        lines.insert(3, "one line too many");
        const QByteArray damaged = SealedFile::seal(*key, *opened->binding, LineFile::joinLines(lines));
        TempFolders::writeAll(path, damaged);
        const Lines before = atRest(h);

        h.prompter.answers = {false}; // no backup in its place
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(!h.logIn(QString::fromUtf8(kPassword)));
        QCOMPARE(
            h.prompter.texts().value(0),
            QStringLiteral("DATA.MDF is damaged at line 127: a new month should start there. KESENOT does not open "
                           "it, so that no change is built on a file it cannot read whole. No data file was "
                           "changed."));
        QCOMPARE(h.endCodes, QList<int>{1});
        QVERIFY(!h.anyWorkingCopy());
        QCOMPARE(atRest(h), before);
    }

    // Changes an encrypted set's data folder refused are kept sealed with the set's key, and come back after the
    // password at the next start.
    void refusedChangesOfAnEncryptedSetAreKeptSealed()
    {
        StartupHarness h;
        writeEncryptedSet(h);
        QVERIFY(h.startToPasswordWindow() && h.logIn(QString::fromUtf8(kPassword)));
        auto readOnly = Mount::readOnly(h.tmp.dataFolder());
        if (!readOnly)
            QSKIP("no read-only mount can be made here");
        addCard(h, QStringLiteral("Kept card"));
        const QString kept = h.workingSet->keptFolder();
        QVERIFY(!kept.isEmpty());
        const QByteArray sealed = TempFolders::readAll(kept + QStringLiteral("/KART.MDF"));
        QCOMPARE(SealedFile::kindOf(sealed), SealedFile::Kind::Sealed);
        QVERIFY(!sealed.contains("Kept card"));
        QVERIFY(!sealed.contains(Scrambler::scramble("Kept card")));
        h.prompter.answers = {true};
        QVERIFY(h.mainWindow()->shutdown());
        readOnly.reset();

        // Nothing is offered before the password has opened the set; then Yes puts the card in place.
        h.restart();
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(h.prompter.shown.isEmpty());
        QVERIFY(h.logIn(QString::fromUtf8(kPassword)));
        QVERIFY(h.prompter.texts().value(0).startsWith(QStringLiteral("Changes from ")));
        QVERIFY(TempFolders::readAll(h.set().workingPath(DataFile::KART)).contains("Kept card"));
        QCOMPARE(SealedFile::kindOf(TempFolders::readAll(h.set().atRestPath(DataFile::KART))),
                 SealedFile::Kind::Sealed);
        QVERIFY(!QFile::exists(kept));
        h.mainWindow()->shutdown();
    }

    // The key of an encrypted set is only as strong as its password: the initial one, shown in the password
    // window, and short ones are refused, and the set keeps its password.
    void encryptedSetTakesNoWeakPassword_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("taken");
        QTest::newRow("the initial password") << QStringLiteral("kuzgun") << false;
        QTest::newRow("seven characters") << QStringLiteral("yedi7ab") << false;
        QTest::newRow("eight characters") << QStringLiteral("sekiz8ab") << true;
    }
    void encryptedSetTakesNoWeakPassword()
    {
        QFETCH(QString, next);
        QFETCH(bool, taken);
        StartupHarness h;
        writeEncryptedSet(h);
        QVERIFY(h.startToPasswordWindow() && h.logIn(QString::fromUtf8(kPassword)));
        const Lines before = atRest(h);
        h.prompter.clear();
        changePassword(h, QString::fromUtf8(kPassword), next);
        if (taken) {
            // Today's backup, sealed with the old key at the start, is sealed with the new one.
            QCOMPARE(h.prompter.texts(),
                     QStringList{QStringLiteral("Password changed successfully....\n\n1 older backup was sealed "
                                                "again with your new password.")});
        } else {
            QCOMPARE(h.prompter.texts(),
                     QStringList{QStringLiteral(
                         "The data files are encrypted with your password, so the new password must have at least 8 "
                         "characters and may not be the initial password, which the password window shows to "
                         "everyone. The password was not changed.")});
            QCOMPARE(atRest(h), before);
        }
        h.mainWindow()->shutdown();
        QVERIFY(open(h, taken ? next.toUtf8() : kPassword));
        h.mainWindow()->shutdown();
    }

    void backupSizesAreRoundedOneWay_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("under a kilobyte") << qint64(1017) << QStringLiteral("1017 bytes");
        QTest::newRow("just over") << qint64(1028) << QStringLiteral("1.0 KB");
        QTest::newRow("one and a half") << qint64(1536) << QStringLiteral("1.5 KB");
        QTest::newRow("larger") << qint64(1048576) << QStringLiteral("1024.0 KB");
    }
    void backupSizesAreRoundedOneWay()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, shown);
        QCOMPARE(BackupRestoreDialog::sizeText(bytes), shown);
    }

    // A header crafted to make every password try cost a gigabyte and many seconds is refused as damaged before
    // any key is derived: at once, and without the memory it asks for.
    void aCraftedCostIsRefusedBeforeAnyDerivation()
    {
        StartupHarness h;
        writeEncryptedSet(h);
        for (DataFile f : DataFileSet::files()) {
            QByteArray content = TempFolders::readAll(h.set().atRestPath(f));
            const quint64 gigabyte = 1024ull * 1024 * 1024;
            for (int b = 0; b < 8; ++b)
                content[SealHeader::kSize - 8 + b] = char((gigabyte >> (8 * b)) & 0xff);
            TempFolders::writeAll(h.set().atRestPath(f), content);
        }
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        QElapsedTimer timer;
        timer.start();
        h.prompter.answers = {false};
        QVERIFY(!h.startToPasswordWindow());
        QVERIFY(timer.elapsed() < 2000);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        QVERIFY(after.ru_maxrss - before.ru_maxrss < 64 * 1024);
        QCOMPARE(h.prompter.texts().value(0),
                 QStringLiteral("DATA.MDF cannot be opened: it is damaged, cut short, or not encrypted like the other "
                                "data files."));
        QCOMPARE(h.endCodes, QList<int>{1});
    }

    void theWindowKeepsPaintingWhileTheKeyIsMade_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("the password at the start") << QStringLiteral("start");
        QTest::newRow("encrypting") << QStringLiteral("encrypt");
        QTest::newRow("a new password") << QStringLiteral("change");
    }
    // A key takes half a second and more to make (encrypting tunes the cost first, which takes longer): it is made
    // off the window thread, so the window in front goes on painting meanwhile.
    void theWindowKeepsPaintingWhileTheKeyIsMade()
    {
        QFETCH(QString, command);
        StartupHarness h;
        if (command == QLatin1String("encrypt")) {
            h.writeSet(kPassword, records());
            h.writeSettings(",", "gg/aa/yyyy");
            QVERIFY(open(h, kPassword));
        } else {
            writeEncryptedSet(h);
            QVERIFY(h.startToPasswordWindow());
            if (command == QLatin1String("change"))
                QVERIFY(h.logIn(QString::fromUtf8(kPassword)));
        }
        QWidget* window = command == QLatin1String("start") ? static_cast<QWidget*>(h.passwordWindow())
                                                            : static_cast<QWidget*>(h.mainWindow());
        PaintWatch watch(window);
        QElapsedTimer timer;
        timer.start();
        if (command == QLatin1String("start")) {
            QVERIFY(h.logIn(QString::fromUtf8(kPassword)));
        } else if (command == QLatin1String("encrypt")) {
            QVERIFY(encrypt(h, kPassword));
        } else {
            h.prompter.clear();
            changePassword(h, QString::fromUtf8(kPassword), QStringLiteral("sekiz8ab"));
            QVERIFY(h.prompter.texts().value(0).startsWith(QStringLiteral("Password changed successfully....")));
        }
        const qint64 took = timer.elapsed();
        const qint64 gap = watch.longestGap();
        qInfo("%s: %lld ms, the longest time without painting %lld ms", qPrintable(command), took, gap);
        QVERIFY2(took >= 300, "the key took too little time for the test to tell anything");
        QVERIFY2(gap * 2 < took, qPrintable(QStringLiteral("%1 of %2 ms").arg(gap).arg(took)));
        h.mainWindow()->shutdown();
    }

    void encryptionAsksFirst_data()
    {
        QTest::addColumn<QByteArray>("setPassword");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the initial password")
            << QByteArray("kuzgun") << QStringList{"kuzgun"} << QList<bool>{}
            << QStringLiteral("The data files still have the initial password, which the password window shows to "
                              "everyone. Change it first (\"Change Data Files Password\"), then encrypt them.");
        QTest::newRow("a wrong password")
            << kPassword << QStringList{"gizlı"} << QList<bool>{} << QStringLiteral("Your password is wrong...");
        QTest::newRow("no password typed") << kPassword << QStringList{} << QList<bool>{} << QString();
        QTest::newRow("No to the question") << kPassword << QStringList{"gizli"} << QList<bool>{false} << QString();
    }
    void encryptionAsksFirst()
    {
        QFETCH(QByteArray, setPassword);
        QFETCH(QStringList, typed);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, shown);
        StartupHarness h;
        h.writeSet(setPassword, records());
        h.writeSettings(",", "gg/aa/yyyy");
        QVERIFY(open(h, setPassword));
        const Lines before = atRest(h);
        h.prompter.clear();
        h.prompter.passwords = typed;
        h.prompter.answers = answers;
        menuEntry(h, "encryptDataFiles")->trigger();
        if (!shown.isEmpty())
            QCOMPARE(h.prompter.texts().last(), shown);
        QCOMPARE(atRest(h), before);
        QVERIFY(!h.workingSet->form().isEncrypted());
        h.mainWindow()->shutdown();
    }

    // A changed byte anywhere in any file, or a file cut short: the start is refused naming the file, and nothing
    // is left behind.
    void aDamagedFileIsRefusedWithItsName_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<int>("offset"); // from the end when negative; 0 cuts the file in half
        for (int f = 0; f < DataFileSet::kCount; ++f) {
            const QByteArray name = DataFileSet::fileName(DataFileSet::files()[f]).toLatin1();
            QTest::addRow("%s magic", name.constData()) << f << 3;
            QTest::addRow("%s set id", name.constData()) << f << 14;
            QTest::addRow("%s salt", name.constData()) << f << 30;
            QTest::addRow("%s content", name.constData()) << f << SealHeader::kSize + 30;
            QTest::addRow("%s last byte", name.constData()) << f << -1;
            QTest::addRow("%s cut short", name.constData()) << f << 0;
        }
    }
    void aDamagedFileIsRefusedWithItsName()
    {
        QFETCH(int, file);
        QFETCH(int, offset);
        StartupHarness h;
        writeEncryptedSet(h);
        const QString path = h.set().atRestPath(DataFileSet::files()[file]);
        QByteArray content = TempFolders::readAll(path);
        if (offset == 0) {
            content.truncate(content.size() / 2);
        } else {
            const qsizetype at = offset < 0 ? content.size() + offset : offset;
            content[at] = char(content[at] ^ 0x20);
        }
        TempFolders::writeAll(path, content);

        h.prompter.answers = {false}; // no backup in its place
        if (h.startToPasswordWindow())
            QVERIFY(!h.logIn(QString::fromUtf8(kPassword)));
        const QString name = DataFileSet::fileName(DataFileSet::files()[file]);
        QVERIFY2(h.prompter.texts().join(QLatin1Char(' ')).contains(name), qPrintable(h.prompter.texts().join('|')));
        QCOMPARE(h.endCodes, QList<int>{1});
        QVERIFY(!h.anyWorkingCopy());
        QVERIFY(!h.mainWindow() || !h.mainWindow()->isVisible());
    }

    void aLaterVersionIsRefusedWithTheFileName()
    {
        StartupHarness h;
        writeEncryptedSet(h);
        const QString path = h.set().atRestPath(DataFile::TAKSIT);
        TempFolders::writeAll(path, "KESENOT-ENC3" + TempFolders::readAll(path).mid(12));
        h.prompter.answers = {false};
        QVERIFY(!h.startToPasswordWindow());
        QCOMPARE(h.prompter.texts().value(0),
                 QStringLiteral("TAKSIT.MDF was encrypted by a later version of KESENOT, which this version cannot "
                                "read."));
    }

    // Encrypted files exchanged or renamed, or one put back from an older save: refused by name, before the
    // password where the binding shows it and once the password opened the set where only the sealed data do.
    void aFileOutOfPlaceIsRefusedByName_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("beforePassword");
        QTest::addColumn<QString>("message");
        QTest::newRow("statement sides exchanged")
            << QStringLiteral("statements") << true
            << QStringLiteral("EKSTREODENECEK.MDF holds the data of EKSTREODENEN.MDF: the encrypted data files were "
                              "exchanged or renamed. KESENOT does not open them, so that no record lands in the wrong "
                              "place. No data file was changed.");
        QTest::newRow("cards and purchases exchanged")
            << QStringLiteral("cards") << true
            << QStringLiteral("TAKSIT.MDF holds the data of KART.MDF: the encrypted data files were exchanged or "
                              "renamed. KESENOT does not open them, so that no record lands in the wrong place. No "
                              "data file was changed.");
        QTest::newRow("one file of an older save")
            << QStringLiteral("older") << true
            << QStringLiteral("TAKSIT.MDF is not from the same save as the other encrypted data files: an older or "
                              "newer copy of it was put among them. KESENOT does not open the set, so that no change "
                              "is lost or mixed. No data file was changed.");
        // The generation in the clear made to agree: the sealed data still tell.
        QTest::newRow("an older file with the save number changed")
            << QStringLiteral("relabelled") << false
            << QStringLiteral("TAKSIT.MDF cannot be opened: it is damaged, cut short, or not encrypted like the other "
                              "data files.");
    }
    void aFileOutOfPlaceIsRefusedByName()
    {
        QFETCH(QString, fault);
        QFETCH(bool, beforePassword);
        QFETCH(QString, message);
        StartupHarness h;
        writeEncryptedSet(h);
        const QString taksit = h.set().atRestPath(DataFile::TAKSIT);
        const auto exchange = [](const QString& a, const QString& b) {
            const QByteArray first = TempFolders::readAll(a);
            TempFolders::writeAll(a, TempFolders::readAll(b));
            TempFolders::writeAll(b, first);
        };
        if (fault == QLatin1String("statements")) {
            exchange(h.set().atRestPath(DataFile::EKSTREODENECEK), h.set().atRestPath(DataFile::EKSTREODENEN));
        } else if (fault == QLatin1String("cards")) {
            exchange(taksit, h.set().atRestPath(DataFile::KART));
        } else {
            // A save in between raises the set's generation; then the older TAKSIT.MDF is put back.
            const QByteArray older = TempFolders::readAll(taksit);
            QVERIFY(h.startToPasswordWindow() && h.logIn(QString::fromUtf8(kPassword)));
            QVERIFY(addCard(h, QStringLiteral("Second card")));
            h.mainWindow()->shutdown();
            QByteArray putBack = older;
            if (fault == QLatin1String("relabelled")) {
                const QByteArray now = TempFolders::readAll(taksit);
                putBack.replace(SealHeader::kSize, 8, now.mid(SealHeader::kSize, 8));
                QVERIFY(putBack != older);
            }
            TempFolders::writeAll(taksit, putBack);
            h.restart();
        }
        const Lines before = atRest(h);

        h.prompter.clear();
        h.prompter.answers = {false}; // no backup in its place
        QCOMPARE(h.startToPasswordWindow(), !beforePassword);
        if (!beforePassword)
            QVERIFY(!h.logIn(QString::fromUtf8(kPassword)));
        QCOMPARE(h.prompter.texts().value(0), message);
        QCOMPARE(h.endCodes, QList<int>{1});
        QVERIFY(!h.anyWorkingCopy());
        QCOMPARE(atRest(h), before);
    }

    // The regional rules an encrypted set was written with are sealed in it: AYIRAC.MDF changed outside KESENOT is
    // written again from them, and no date or amount is converted because of it.
    void aChangedSettingsFileNeverConvertsAnEncryptedSet()
    {
        StartupHarness h;
        writeEncryptedSet(h);
        h.writeSettings(".", "aa/gg/yyyy");
        QVERIFY(h.startToPasswordWindow() && h.logIn(QString::fromUtf8(kPassword)));
        QCOMPARE(
            h.prompter.texts().value(0),
            QStringLiteral("AYIRAC.MDF was changed outside KESENOT: the encrypted data files were written with "
                           "\",\" as the decimal separator and dates as gg/aa/yyyy. KESENOT goes by the data files "
                           "and has written AYIRAC.MDF again; no amount or date was converted because of the "
                           "change."));
        QCOMPARE(TempFolders::readAll(h.tmp.places().dataPath(QStringLiteral("AYIRAC.MDF"))),
                 QByteArray(",\r\ngg/aa/yyyy\r\n"));
        QVERIFY(TempFolders::readAll(h.set().workingPath(DataFile::TAKSIT)).contains("\r\n15.03.2026 \r\n1200\r\n"));
        QVERIFY(TempFolders::readAll(h.set().workingPath(DataFile::EKSTREODENECEK)).contains("\r\n30,50\r\n"));
        h.mainWindow()->shutdown();
    }

    // On a machine with other rules the encrypted set is converted once the password has opened it, and stays
    // encrypted.
    void anEncryptedSetIsConvertedAfterItsPassword()
    {
        StartupHarness h(RegionalRules('.', false, QStringLiteral("M/d/yyyy")));
        writeEncryptedSet(h);
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(!h.anyWorkingCopy());
        QVERIFY(h.logIn(QString::fromUtf8(kPassword)));
        QCOMPARE(TempFolders::readAll(h.tmp.places().dataPath(QStringLiteral("AYIRAC.MDF"))),
                 QByteArray(".\r\naa/gg/yyyy\r\n"));
        for (const QByteArray& file : atRest(h))
            QVERIFY(file.startsWith(SealedFile::magic().toByteArray()));
        const QByteArray toPay = TempFolders::readAll(h.set().workingPath(DataFile::EKSTREODENECEK));
        QCOMPARE(toPay, QByteArray("gizli\r\nPhone bill\r\n30.50\r\n"));
        QVERIFY(TempFolders::readAll(h.set().workingPath(DataFile::TAKSIT)).contains("\r\n03/15/2026 \r\n"));
        h.mainWindow()->shutdown();
    }

    // Changing the password, then removing the encryption: after each restart the working copies are the same
    // bytes as before, but for the new password line.
    void passwordChangeAndRemovalKeepTheWorkingCopies()
    {
        StartupHarness h;
        writeEncryptedSet(h);
        QVERIFY(open(h, kPassword));
        const Lines before = workingCopies(h);
        const QByteArray header = TempFolders::readAll(h.set().atRestPath(DataFile::DATA)).left(SealHeader::kSize);
        changePassword(h, QStringLiteral("gizli"), QStringLiteral("yeni şifre"));
        QCOMPARE(h.prompter.texts().last(), QStringLiteral("Password changed successfully....\n\n1 older backup "
                                                           "was sealed again with your new password."));
        h.mainWindow()->shutdown();

        // Same set, new salt, all five alike.
        SealHeader changed;
        QCOMPARE(SealedFile::kindOf(TempFolders::readAll(h.set().atRestPath(DataFile::DATA)), &changed),
                 SealedFile::Kind::Sealed);
        SealHeader old;
        SealedFile::kindOf(TempFolders::readAll(m_encrypted.places().dataPath(QStringLiteral("DATA.MDF"))), &old);
        QCOMPARE(changed.setId, old.setId);
        QVERIFY(changed.salt != old.salt);
        QVERIFY(TempFolders::readAll(h.set().atRestPath(DataFile::DATA)).left(SealHeader::kSize) != header);

        Lines expected;
        const QByteArray newLine = CodePage::encode(QStringLiteral("yeni şifre"));
        for (const QByteArray& copy : before)
            expected.append(newLine + copy.mid(copy.indexOf("\r\n")));
        h.restart();
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(!h.logIn(QStringLiteral("gizli")));
        QVERIFY(h.logIn(QStringLiteral("yeni şifre")));
        QCOMPARE(workingCopies(h), expected);

        h.prompter.passwords = {QStringLiteral("yeni şifre")};
        menuEntry(h, "removeEncryption")->trigger();
        QCOMPARE(h.prompter.texts().last(), QStringLiteral("The encryption of the data files has been removed."));
        QVERIFY(!h.workingSet->form().isEncrypted());
        for (int i = 0; i < DataFileSet::kCount; ++i)
            QCOMPARE(LineFile::joinLines(TempFolders::unscrambledLines(h.set().atRestPath(DataFileSet::files()[i]))),
                     expected[i]);
        h.mainWindow()->shutdown();

        QVERIFY(open(h, QStringLiteral("yeni şifre").toUtf8()));
        QCOMPARE(workingCopies(h), expected);
        h.mainWindow()->shutdown();
    }

    // A day's backup replaces the set from the menu; the set it replaced is kept, and restoring that undoes it.
    void restoreFromTheMenuAndUndoIt()
    {
        StartupHarness h;
        QVERIFY(startedOnTheFirst(h));

        h.clock.set(QDateTime(QDate(2026, 12, 2), QTime(9, 0)));
        QVERIFY(open(h, "eski"));
        changePassword(h, QStringLiteral("eski"), QStringLiteral("yeni"));
        QVERIFY(addCard(h, QStringLiteral("Second card")));
        h.mainWindow()->shutdown();
        const Lines changed = atRest(h);

        h.clock.set(QDateTime(QDate(2026, 12, 3), QTime(10, 15, 30)));
        QVERIFY(open(h, "yeni"));
        QStringList rows;
        h.prompter.clear();
        restoreRow(h, 2, &rows);
        QCOMPARE(rows.size(), 3);
        // Each day's backup with the time it was made.
        QVERIFY(rows[0].startsWith(QStringLiteral("03.12.2026 10:15:30|")));
        QVERIFY(rows[1].startsWith(QStringLiteral("02.12.2026 09:00:00|")));
        QVERIFY(rows[2].startsWith(QStringLiteral("01.12.2026 09:00:00|")));
        const QString size = rows[2].section(QLatin1Char('|'), 1, 1);
        QVERIFY(size.endsWith(QStringLiteral(" bytes")) || size.endsWith(QStringLiteral(" KB")));
        for (const QString& row : std::as_const(rows))
            QVERIFY2(row.endsWith(QStringLiteral("|scrambled")), qPrintable(row));
        QVERIFY(h.prompter.shown.value(0).question);
        QCOMPARE(h.prompter.texts().last(), QStringLiteral("The backup has been restored. KESENOT ends now; start it "
                                                           "again and type the password of the backup."));
        QCOMPARE(h.endCodes, QList<int>{0});
        QVERIFY(!h.anyWorkingCopy());

        // The first day's set, with its password.
        h.restart();
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(!h.logIn(QStringLiteral("yeni")));
        QVERIFY(h.logIn(QStringLiteral("eski")));
        QVERIFY(!TempFolders::readAll(h.set().workingPath(DataFile::KART)).contains("Second card"));

        // Undone: the set kept before the restore is the newest entry.
        rows.clear();
        restoreRow(h, 0, &rows);
        QVERIFY(rows.value(0).startsWith(QStringLiteral("03.12.2026 10:15:30, kept before a restore")));
        QCOMPARE(atRest(h), changed);
        QVERIFY(open(h, "yeni"));
        QVERIFY(TempFolders::readAll(h.set().workingPath(DataFile::KART)).contains("Second card"));
        h.mainWindow()->shutdown();
    }

    void aRefusedStartOffersTheNewestBackup_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("a missing file")
            << QStringLiteral("missing")
            << QStringLiteral("TAKSIT.MDF File is not found. If there is a file missing of 5, it can not work...");
        QTest::newRow("another password line")
            << QStringLiteral("other")
            << QStringLiteral("The passwords of the 5 files are not the same. You have to carry all 5 *.mdf files "
                              "everytime...");
        // A folder in the file's place cannot be read, and no file can take its name either.
        QTest::newRow("a folder in its place")
            << QStringLiteral("folder")
            << QStringLiteral("TAKSIT.MDF in the data folder %1 cannot be used: it is a folder, not a file. No data "
                              "file was read or changed.");
    }
    void aRefusedStartOffersTheNewestBackup()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        StartupHarness h;
        QVERIFY(startedOnTheFirst(h));
        const Lines good = atRest(h);

        const QString path = h.set().atRestPath(DataFile::TAKSIT);
        QFile::remove(path);
        if (fault == QLatin1String("other"))
            TempFolders::writeScrambled(path, {"another"});
        else if (fault == QLatin1String("folder"))
            QDir().mkdir(path);

        h.restart();
        h.clock.set(QDateTime(QDate(2026, 12, 2), QTime(8, 0)));
        h.prompter.answers = {true};
        const bool started = h.startToPasswordWindow();
        QCOMPARE(h.prompter.texts().value(0),
                 message.contains(QLatin1String("%1")) ? message.arg(h.tmp.dataFolder()) : message);
        QVERIFY(h.prompter.shown.value(1).question);
        QVERIFY(h.prompter.texts().value(1).contains(QStringLiteral("01.12.2026")));
        if (fault == QLatin1String("folder")) {
            QVERIFY(!started);
            QVERIFY(h.prompter.texts().value(2).startsWith(
                QStringLiteral("The backup could not be restored; the data folder is as it was.")));
            QCOMPARE(h.endCodes, QList<int>{1});
            QCOMPARE(TempFolders::readAll(h.set().atRestPath(DataFile::DATA)), good[0]);
            return;
        }
        QVERIFY(started);
        QVERIFY(h.logIn(QStringLiteral("eski")));
        QCOMPARE(atRest(h), good);
        // What lay in the data folder is kept, as far as it could be read.
        const QString kept = Backups::folder(h.tmp.places()) + QStringLiteral("/2026-12-02-080000");
        QVERIFY(QFile::exists(kept + QStringLiteral("/DATA.MDF")));
        QCOMPARE(QFile::exists(kept + QStringLiteral("/TAKSIT.MDF")), fault == QLatin1String("other"));
        h.mainWindow()->shutdown();
    }

    // Encrypting seals every older backup with the set's key and password, daily ones and sets kept before a
    // restore alike; one that cannot be read whole goes only after a Yes, and on No the user reads that it stays
    // readable. Nothing of the records is left readable in the data folder, and every backup listed restores and
    // opens with the password.
    void encryptingSealsEveryOlderBackup_data()
    {
        QTest::addColumn<bool>("removeIt");
        QTest::newRow("Yes: the damaged backup goes") << true;
        QTest::newRow("No: it stays") << false;
    }
    void encryptingSealsEveryOlderBackup()
    {
        QFETCH(bool, removeIt);
        StartupHarness h;
        QVERIFY(startedOnTheFirst(h));
        h.clock.set(QDateTime(QDate(2026, 12, 2), QTime(9, 0)));
        QVERIFY(open(h, "eski"));
        changePassword(h, QStringLiteral("eski"), QStringLiteral("gizli123"));
        QVERIFY(addCard(h, QStringLiteral("Second card")));
        h.mainWindow()->shutdown();
        h.clock.set(QDateTime(QDate(2026, 12, 3), QTime(10, 15, 30)));
        QVERIFY(open(h, "gizli123"));
        restoreRow(h, 0); // the day's own set: what was there is kept before the restore too
        QCOMPARE(h.endCodes, QList<int>{0});
        // A backup whose card sheet was cut inside a record after it was made: readable, but not whole.
        const QString root = Backups::folder(h.tmp.places());
        const QString damaged = root + QStringLiteral("/2026-11-30");
        copySetInto(root + QStringLiteral("/2026-12-01"), h.tmp.places(), QStringLiteral("2026-11-30"));
        TempFolders::writeScrambled(damaged + QStringLiteral("/KART.MDF"), Lines{"eski"} + records()[4].mid(0, 5));
        QVERIFY(!readableRecords(h.tmp.dataFolder()).isEmpty());

        QVERIFY(open(h, "gizli123"));
        h.prompter.clear();
        h.prompter.passwords = {QStringLiteral("gizli123")};
        h.prompter.answers = {true, removeIt};
        menuEntry(h, "encryptDataFiles")->trigger();
        QCOMPARE(h.prompter.texts().size(), 4);
        QCOMPARE(h.prompter.texts()[2],
                 QStringLiteral("The backup of 30.11.2026 cannot be sealed with your password: KART.MDF is damaged at "
                                "line 2: the file ends inside a record that starts there (a record has 19 lines). As "
                                "it is, whoever copies the data folder can read it.\n\nRemove this backup?"));
        QCOMPARE(h.prompter.texts()[3],
                 QStringLiteral("The data files are encrypted. From now on they open only with your password.\n\n4 "
                                "older backups were sealed with your password too. ") +
                     (removeIt ? QStringLiteral("1 backup that could not be sealed was removed.")
                               : QStringLiteral("The backup of 30.11.2026 was kept as it is: whoever copies the data "
                                                "folder can still read it.")));
        QCOMPARE(QFile::exists(damaged), !removeIt);
        QStringList readable = readableRecords(h.tmp.dataFolder());
        if (!removeIt) {
            QVERIFY(!readable.isEmpty());
            QVERIFY(QDir(damaged).removeRecursively()); // what the user was told stays readable
            readable = readableRecords(h.tmp.dataFolder());
        }
        QCOMPARE(readable, QStringList{});
        h.mainWindow()->shutdown();

        // Every backup listed, encrypted, restores and opens with the password; each holds its own records.
        QVERIFY(open(h, "gizli123"));
        const QStringList rows = listedBackups(h, QStringLiteral("gizli123"));
        QCOMPARE(rows.size(), 4);
        QStringList names;
        for (const QString& row : std::as_const(rows)) {
            QVERIFY2(row.endsWith(QStringLiteral("|encrypted")), qPrintable(row));
            names.append(row.section(QLatin1Char('|'), 0, 0));
        }
        QCOMPARE(names, (QStringList{"03.12.2026 10:15:30, kept before a restore", "03.12.2026 10:15:30",
                                     "02.12.2026 09:00:00", "01.12.2026 09:00:00"}));
        for (const QString& which : std::as_const(names)) {
            h.clock.set(h.clock.now().addSecs(60)); // each restore keeps the set under a name of its own
            QVERIFY(open(h, "gizli123"));
            h.prompter.clear();
            h.prompter.passwords = {QStringLiteral("gizli123")};
            restoreNamed(h, which);
            QCOMPARE(h.prompter.texts().last(),
                     QStringLiteral("The backup has been restored, encrypted with your password. KESENOT ends now; "
                                    "start it again and type your password."));
            QVERIFY(allSealed(h));
            QVERIFY2(open(h, "gizli123"), qPrintable(which));
            const QByteArray cards = TempFolders::readAll(h.set().workingPath(DataFile::KART));
            QVERIFY(cards.startsWith("gizli123\r\n") && cards.contains(kCardNumber));
            QCOMPARE(cards.contains("Second card"), which.startsWith(QStringLiteral("03.12.2026")));
            h.mainWindow()->shutdown();
        }
        QCOMPARE(readableRecords(h.tmp.dataFolder()), QStringList{});
    }

    // A password change on an encrypted set seals the backups of the old key with the new one; they restore and
    // open with the new password.
    void aPasswordChangeSealsTheBackupsAgain()
    {
        StartupHarness h;
        writeEncryptedSet(h);
        h.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        QVERIFY(open(h, kPassword));
        h.mainWindow()->shutdown();
        h.clock.set(QDateTime(QDate(2026, 12, 2), QTime(9, 0)));
        QVERIFY(open(h, kPassword));
        h.prompter.clear();
        changePassword(h, QString::fromUtf8(kPassword), QStringLiteral("yeni şifre"));
        QCOMPARE(h.prompter.texts(), QStringList{QStringLiteral("Password changed successfully....\n\n2 older backups "
                                                                "were sealed again with your new password.")});
        SealHeader header;
        QCOMPARE(SealedFile::kindOf(TempFolders::readAll(h.set().atRestPath(DataFile::DATA)), &header),
                 SealedFile::Kind::Sealed);
        for (const Backups::Entry& backup : Backups::list(h.tmp.places()))
            QCOMPARE(backup.header, header);
        h.mainWindow()->shutdown();

        h.clock.set(QDateTime(QDate(2026, 12, 2), QTime(10, 0)));
        QVERIFY(open(h, QByteArray("yeni şifre")));
        h.prompter.passwords = {QStringLiteral("yeni şifre")};
        restoreNamed(h, QStringLiteral("01.12.2026"));
        QVERIFY(allSealed(h));
        h.restart();
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(!h.logIn(QString::fromUtf8(kPassword)));
        QVERIFY(h.logIn(QStringLiteral("yeni şifre")));
        QVERIFY(TempFolders::readAll(h.set().workingPath(DataFile::KART)).contains(kCardNumber));
        h.mainWindow()->shutdown();
    }

    // A restore over an encrypted set asks for the password first, and leaves the set encrypted with it: a
    // scrambled backup is sealed with the set's key, one of another password is refused and nothing changes.
    void aRestoreOverAnEncryptedSetKeepsItEncrypted_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("said");
        QTest::newRow("a scrambled backup") << QStringLiteral("scrambled") << QStringList{"gizli"} << QString();
        QTest::newRow("sealed with the set's key") << QStringLiteral("encrypted") << QStringList{"gizli"} << QString();
        QTest::newRow("sealed with another password")
            << QStringLiteral("other") << QStringList{"gizli"}
            << QStringLiteral("The backup of 01.12.2026 cannot be put in place of the encrypted data files: DATA.MDF "
                              "does not open with your password. The data files are as they were.");
        QTest::newRow("a wrong password")
            << QStringLiteral("scrambled") << QStringList{"Gizli"} << QStringLiteral("Your password is wrong...");
        QTest::newRow("no password") << QStringLiteral("scrambled") << QStringList{} << QStringLiteral("Your password");
    }
    void aRestoreOverAnEncryptedSetKeepsItEncrypted()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, typed);
        QFETCH(QString, said);
        StartupHarness h;
        writeEncryptedSet(h);
        h.clock.set(QDateTime(QDate(2026, 12, 5), QTime(9, 0)));
        QVERIFY(open(h, kPassword));
        // Left there after the start (which seals a scrambled backup of an encrypted set), or of another set.
        const QString backup = Backups::folder(h.tmp.places()) + QStringLiteral("/2026-12-01");
        if (form == QLatin1String("encrypted")) {
            copySetInto(m_encrypted.dataFolder(), h.tmp.places(), QStringLiteral("2026-12-01"));
        } else {
            QDir().mkpath(backup);
            const std::unique_ptr<SetKey> other =
                SealedFile::deriveKey("başka", SealHeader::fresh(KeyCost{1, 8 * 1024 * 1024}));
            for (int i = 0; i < DataFileSet::kCount; ++i) {
                const QString path = backup + QLatin1Char('/') + DataFileSet::fileName(DataFileSet::files()[i]);
                const Lines lines = Lines{"eski"} + records()[i];
                if (form == QLatin1String("other"))
                    TempFolders::writeAll(path,
                                          SealedFile::seal(*other,
                                                           {DataFileSet::fileName(DataFileSet::files()[i]).toLatin1(),
                                                            1, ",\r\ngg/aa/yyyy\r\n"},
                                                           LineFile::joinLines(lines)));
                else
                    TempFolders::writeScrambled(path, lines);
            }
        }
        const Lines before = atRest(h);
        h.prompter.clear();
        h.prompter.passwords = typed;
        if (said.isEmpty() || form == QLatin1String("other")) {
            QStringList rows;
            restoreRow(h, 1, &rows);
            QCOMPARE(rows.size(), 2);
            QVERIFY(rows[0].startsWith(QStringLiteral("05.12.2026 09:00:00|")) &&
                    rows[0].endsWith(QStringLiteral("|encrypted")));
            // Put there by hand: the day only.
            QVERIFY(rows[1].startsWith(QStringLiteral("01.12.2026|")));
            QVERIFY(rows[1].endsWith(form == QLatin1String("scrambled") ? QStringLiteral("|scrambled")
                                                                        : QStringLiteral("|encrypted")));
        } else {
            // No list opens without the password; one that did would be closed here, and noted.
            auto armed = std::make_shared<bool>(true);
            auto listShown = std::make_shared<bool>(false);
            onNextModal([armed, listShown](QWidget* w) {
                if (!*armed)
                    return;
                *listShown = true;
                static_cast<QDialog*>(w)->reject();
            });
            menuEntry(h, "restoreBackup")->trigger();
            *armed = false;
            QVERIFY(!*listShown);
        }
        // The password comes before anything else.
        QCOMPARE(h.prompter.texts().value(0), QStringLiteral("Your password"));
        if (!said.isEmpty()) {
            QCOMPARE(h.prompter.texts().last(), said);
            QCOMPARE(atRest(h), before);
            QVERIFY(h.endCodes.isEmpty());
            QCOMPARE(Backups::list(h.tmp.places()).size(), 2); // no set was kept, as none was replaced
            h.mainWindow()->shutdown();
            return;
        }
        QCOMPARE(h.prompter.texts().last(),
                 QStringLiteral("The backup has been restored, encrypted with your password. KESENOT ends now; start "
                                "it again and type your password."));
        QVERIFY(allSealed(h));
        // Nothing readable but the scrambled backup itself, which the next start seals.
        const QStringList readable = readableRecords(h.tmp.dataFolder());
        QCOMPARE(readable.filter(QStringLiteral("backups/2026-12-01/")).size(), readable.size());
        QCOMPARE(readable.isEmpty(), form != QLatin1String("scrambled"));
        h.restart();
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(!h.logIn(QStringLiteral("eski")));
        QVERIFY(h.logIn(QString::fromUtf8(kPassword)));
        const QByteArray cards = TempFolders::readAll(h.set().workingPath(DataFile::KART));
        QVERIFY(cards.startsWith(kPassword + "\r\n") && cards.contains(kCardNumber));
        QCOMPARE(readableRecords(h.tmp.dataFolder()), QStringList{});
        h.mainWindow()->shutdown();
    }

    // A refused encrypted set is offered only a backup that opens whole with the password asked for: a newer one
    // that is damaged, or scrambled, is passed over for an older one.
    void aRefusedStartOffersOnlyABackupThatOpensWhole_data()
    {
        QTest::addColumn<QString>("newer");
        QTest::addColumn<QString>("asked");
        QTest::newRow("a changed byte") << QStringLiteral("changed") << QStringLiteral("02.12.2026");
        QTest::newRow("records not whole") << QStringLiteral("structure") << QStringLiteral("02.12.2026");
        QTest::newRow("scrambled") << QStringLiteral("scrambled") << QStringLiteral("01.12.2026");
    }
    void aRefusedStartOffersOnlyABackupThatOpensWhole()
    {
        QFETCH(QString, newer);
        QFETCH(QString, asked);
        StartupHarness h;
        writeEncryptedSet(h);
        copySetInto(m_encrypted.dataFolder(), h.tmp.places(), QStringLiteral("2026-12-01"));
        copySetInto(m_encrypted.dataFolder(), h.tmp.places(), QStringLiteral("2026-12-02"));
        const QString kart = Backups::folder(h.tmp.places()) + QStringLiteral("/2026-12-02/KART.MDF");
        QByteArray content = TempFolders::readAll(kart);
        if (newer == QLatin1String("changed")) {
            content[SealHeader::kSize + 40] = char(content[SealHeader::kSize + 40] ^ 0x01);
            TempFolders::writeAll(kart, content);
        } else if (newer == QLatin1String("structure")) {
            SealHeader header;
            std::optional<SealBinding> binding;
            SealedFile::kindOf(content, &header, &binding);
            const std::unique_ptr<SetKey> key = SealedFile::deriveKey(kPassword, header);
            const std::optional<SealedFile::Opened> opened = SealedFile::open(*key, content, "KART.MDF");
            QVERIFY(opened && binding);
            TempFolders::writeAll(kart, SealedFile::seal(*key, *binding, opened->plain + "cut\r\n"));
        } else {
            for (int i = 0; i < DataFileSet::kCount; ++i)
                TempFolders::writeScrambled(Backups::folder(h.tmp.places()) + QStringLiteral("/2026-12-02/") +
                                                DataFileSet::fileName(DataFileSet::files()[i]),
                                            Lines{kPassword} + records()[i]);
        }
        QFile::remove(h.set().atRestPath(DataFile::TAKSIT));

        h.prompter.passwords = {QString::fromUtf8(kPassword)};
        h.prompter.answers = {true};
        QVERIFY(h.startToPasswordWindow());
        QCOMPARE(h.prompter.texts().size(), 3);
        QCOMPARE(h.prompter.texts()[1], QStringLiteral("The backup of %1 is encrypted. Type its password, so that "
                                                       "KESENOT can check that it opens whole:")
                                            .arg(asked));
        QVERIFY2(h.prompter.texts()[2].contains(QStringLiteral("of 01.12.2026, in their place")),
                 qPrintable(h.prompter.texts()[2]));
        QVERIFY(h.logIn(QString::fromUtf8(kPassword)));
        QVERIFY(allSealed(h));
        h.mainWindow()->shutdown();
    }

    // The daily backups come before the sets kept before a restore, even a newer one.
    void aDailyBackupIsOfferedBeforeAKeptOne()
    {
        StartupHarness h;
        QVERIFY(startedOnTheFirst(h));
        copySetInto(h.tmp.dataFolder(), h.tmp.places(), QStringLiteral("2026-12-02-080000"));
        QFile::remove(h.set().atRestPath(DataFile::TAKSIT));
        h.restart();
        h.clock.set(QDateTime(QDate(2026, 12, 3), QTime(8, 0)));
        h.prompter.answers = {true};
        QVERIFY(h.startToPasswordWindow());
        QCOMPARE(h.prompter.texts().size(), 2);
        QVERIFY2(h.prompter.texts()[1].contains(QStringLiteral("of 01.12.2026 09:00:00, in their place")),
                 qPrintable(h.prompter.texts()[1]));
        QVERIFY(h.logIn(QStringLiteral("eski")));
        h.mainWindow()->shutdown();
    }

    // An encrypted set refused once its password opened it (a file changed) is never offered its own copy lying
    // among the backups; an older one is.
    void theRefusedSetItselfIsNotOffered()
    {
        StartupHarness h;
        writeEncryptedSet(h);
        copySetInto(m_encrypted.dataFolder(), h.tmp.places(), QStringLiteral("2026-12-01"));
        const QString kart = h.set().atRestPath(DataFile::KART);
        QByteArray content = TempFolders::readAll(kart);
        content[content.size() - 3] = char(content[content.size() - 3] ^ 0x01);
        TempFolders::writeAll(kart, content);
        copySetInto(h.tmp.dataFolder(), h.tmp.places(), QStringLiteral("2026-12-02"));

        h.prompter.passwords = {QString::fromUtf8(kPassword)};
        h.prompter.answers = {true};
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(h.prompter.shown.isEmpty());
        QVERIFY(!h.logIn(QString::fromUtf8(kPassword)));
        QCOMPARE(h.prompter.texts().size(), 3);
        QVERIFY(h.prompter.texts()[0].startsWith(QStringLiteral("KART.MDF cannot be opened")));
        QVERIFY(h.prompter.texts()[1].startsWith(QStringLiteral("The backup of 01.12.2026 is encrypted.")));
        QVERIFY2(h.prompter.texts()[2].contains(QStringLiteral("of 01.12.2026, in their place")),
                 qPrintable(h.prompter.texts()[2]));
        QVERIFY(h.logIn(QString::fromUtf8(kPassword)));
        QCOMPARE(TempFolders::readAll(kart),
                 TempFolders::readAll(m_encrypted.places().dataPath(QStringLiteral("KART.MDF"))));
        h.mainWindow()->shutdown();
    }

    // When no backup opens whole (cut short, the refused set itself, a scrambled one for an encrypted set), the
    // user is told so, nothing is offered, and the program ends with code 1.
    void noBackupThatOpensWholeIsSaid_data()
    {
        QTest::addColumn<QString>("backup");
        QTest::newRow("a file cut short") << QStringLiteral("cut");
        QTest::newRow("the refused set itself") << QStringLiteral("itself");
        QTest::newRow("scrambled, for an encrypted set") << QStringLiteral("scrambled");
    }
    void noBackupThatOpensWholeIsSaid()
    {
        QFETCH(QString, backup);
        StartupHarness h;
        const bool encrypted = backup != QLatin1String("cut");
        if (encrypted) {
            writeEncryptedSet(h);
        } else {
            h.writeSet("eski", records());
            h.writeSettings(",", "gg/aa/yyyy");
        }
        copySetInto(h.tmp.dataFolder(), h.tmp.places(), QStringLiteral("2026-12-01"));
        const QString copy = Backups::folder(h.tmp.places()) + QStringLiteral("/2026-12-01/");
        if (backup == QLatin1String("cut")) {
            const QByteArray taksit = TempFolders::readAll(copy + QStringLiteral("TAKSIT.MDF"));
            TempFolders::writeAll(copy + QStringLiteral("TAKSIT.MDF"), taksit.left(taksit.size() - 6));
        } else if (backup == QLatin1String("scrambled")) {
            for (int i = 0; i < DataFileSet::kCount; ++i)
                TempFolders::writeScrambled(copy + DataFileSet::fileName(DataFileSet::files()[i]),
                                            Lines{kPassword} + records()[i]);
        }
        if (backup == QLatin1String("itself")) {
            // Refused once the password opened it: its card sheet holds another password line.
            const QString kart = h.set().atRestPath(DataFile::KART);
            SealHeader header;
            std::optional<SealBinding> binding;
            SealedFile::kindOf(TempFolders::readAll(kart), &header, &binding);
            const std::unique_ptr<SetKey> key = SealedFile::deriveKey(kPassword, header);
            QVERIFY(binding);
            TempFolders::writeAll(kart, SealedFile::seal(*key, *binding, "another\r\n"));
            TempFolders::writeAll(copy + QStringLiteral("KART.MDF"), TempFolders::readAll(kart));
        } else {
            QFile::remove(h.set().atRestPath(DataFile::TAKSIT));
        }
        const Lines before = atRest(h);

        h.prompter.passwords = {QString::fromUtf8(kPassword)};
        if (h.startToPasswordWindow())
            QVERIFY(!h.logIn(QString::fromUtf8(kPassword)));
        QCOMPARE(h.prompter.texts().size(), 2);
        QCOMPARE(h.prompter.texts()[1], QStringLiteral("No backup of the data files opens whole, so KESENOT has none "
                                                       "to put in their place. KESENOT ends now."));
        QCOMPARE(h.endCodes, QList<int>{1});
        QCOMPARE(atRest(h), before);
        QVERIFY(!h.anyWorkingCopy());
    }
};

QTEST_MAIN(TestProtection)
#include "TestProtection.moc"
