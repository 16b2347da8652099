// Times edits as a user makes them (the windows' own handlers, offscreen, until the at-rest file has been
// replaced) and the data procedures of the real main window, on a large data set, against a baseline that
// reads the same five files and writes each once the safe way. Run with `make benchmark`.
#include "app/AppStyle.h"
#include "app/MainWindow.h"
#include "cards/CardTab.h"
#include "common/ColumnList.h"
#include "common/Session.h"
#include "installments/InstallmentModel.h"
#include "installments/InstallmentTab.h"
#include "ledger/LedgerModel.h"
#include "ledger/LedgerTab.h"
#include "platform/Printer.h"
#include "platform/Prompter.h"
#include "reports/ChartData.h"
#include "statements/StatementTab.h"
#include "store/AtRestWriter.h"
#include "store/LineFile.h"
#include "store/Scrambler.h"
#include "store/SealedFile.h"
#include "store/SetOpening.h"
#include "store/WorkingSet.h"

#include "support/FakeOnline.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <tuple>
#include <vector>

namespace {

// KESENOT_BENCH_SCALE=2 doubles every file of the large set, to see the cost grow with the data.
const int kScale = qMax(1, qEnvironmentVariableIntValue("KESENOT_BENCH_SCALE"));

struct SetSize
{
    int months = 0;
    int purchases = 0;
    int statementLines = 0;
    int cards = 0;
    int firstYear = 0;
    // Purchases start over the years of the ledger rather than all in one year.
    bool spreadPurchases = false;
};

const SetSize kLarge{600 * kScale, 2000 * kScale, 2500 * kScale, 200 * kScale, 1000, false};
// Thirty years of daily use, up to the benchmark's today, and the first half-year of a set.
const SetSize kThirtyYears{360, 1200, 1500, 120, 1997, true};
const SetSize kHalfYear{6, 20, 25, 2, 2026, true};

class SilentPrompter : public Prompter
{
public:
    void message(QWidget*, const QString& text, const QString&, Icon) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
    }
    bool question(QWidget*, const QString&, const QString&) override { return true; }
    std::optional<QString> password(QWidget*, const QString&, const QString&) override { return std::nullopt; }
};

class FixedClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); }
};

void writeScrambled(const QString& path, const QList<QByteArray>& lines)
{
    QList<QByteArray> scrambled;
    scrambled.reserve(lines.size());
    for (const auto& l : lines)
        scrambled.append(Scrambler::scramble(l));
    LineFile::write(path, scrambled, nullptr);
}

// A set of 'size': every day of every month filled, four-line purchases, statement lines, nineteen-line cards.
void writeDataSet(const Places& places, const SetSize& size)
{
    QList<QByteArray> data{"kuzgun"};
    for (int m = 0; m < size.months; ++m) {
        const int year = size.firstYear + m / 12;
        const int month = m % 12 + 1;
        data.append("TARIH" + QByteArray::number(year) + QByteArray::number(month));
        for (int d = 0; d < 31; ++d)
            data << "salary part " + QByteArray::number(d) << QByteArray::number(100 + d) + ",50"
                 << "groceries and bills" << QByteArray::number(40 + d) + ",25";
    }
    QList<QByteArray> purchases{"kuzgun"};
    const int years = qMax(1, size.months / 12);
    for (int i = 0; i < size.purchases; ++i) {
        const int year = size.spreadPurchases ? size.firstYear + int(qint64(i) * years / size.purchases) : 2025;
        purchases << "purchase " + QByteArray::number(i)
                  << "15.0" + QByteArray::number(i % 9 + 1) + "." + QByteArray::number(year) + " "
                  << QByteArray::number(1000 + i) + ",50" << QByteArray::number(i % 24 + 1);
    }
    QList<QByteArray> toPay{"kuzgun"};
    QList<QByteArray> paid{"kuzgun"};
    for (int i = 0; i < size.statementLines; ++i) {
        toPay << "statement line " + QByteArray::number(i) << QByteArray::number(i % 500) + ",75";
        paid << "paid line " + QByteArray::number(i) << QByteArray::number(i % 300) + ",10";
    }
    QList<QByteArray> cards{"kuzgun"};
    for (int i = 0; i < size.cards; ++i) {
        cards << "card " + QByteArray::number(i);
        for (int f = 1; f < 19; ++f)
            cards << "field " + QByteArray::number(f);
    }
    writeScrambled(places.dataPath(QStringLiteral("DATA.MDF")), data);
    writeScrambled(places.dataPath(QStringLiteral("TAKSIT.MDF")), purchases);
    writeScrambled(places.dataPath(QStringLiteral("EKSTREODENECEK.MDF")), toPay);
    writeScrambled(places.dataPath(QStringLiteral("EKSTREODENEN.MDF")), paid);
    writeScrambled(places.dataPath(QStringLiteral("KART.MDF")), cards);
    LineFile::write(places.dataPath(QStringLiteral("AYIRAC.MDF")), {",", "gg/aa/yyyy"}, nullptr);
}

struct Bench
{
    QTemporaryDir root;
    QString rootPath;
    Places places;
    SilentPrompter prompter;
    FixedClock clock;
    SystemPrinter printer;
    FakeNetwork network;
    FakeShell shell;
    OnlineSettings online;
    std::unique_ptr<Session> session;
    std::unique_ptr<WorkingSet> workingSet;
    std::unique_ptr<MainWindow> main;

    // A set of 'size' (a fresh set when null) in a new folder; or, with 'existing', the data folder there as it
    // lies, worked on from a work folder of this run's own.
    explicit Bench(const SetSize* size = &kLarge, const QString& existing = QString())
        : rootPath(existing.isEmpty() ? root.path() : existing),
          places(rootPath + QStringLiteral("/data"),
                 (existing.isEmpty() ? rootPath : root.path()) + QStringLiteral("/work")),
          printer(root.path() + QStringLiteral("/printed"))
    {
        places.prepareDataFolder();
        places.prepareWorkFolder();
        if (!existing.isEmpty())
            return;
        if (size) {
            writeDataSet(places, *size);
        } else {
            for (DataFile f : DataFileSet::files())
                writeScrambled(places.dataPath(DataFileSet::fileName(f)), {"kuzgun"});
            LineFile::write(places.dataPath(QStringLiteral("AYIRAC.MDF")), {",", "gg/aa/yyyy"}, nullptr);
        }
    }

    // Opens the set as the program does after the password: the main window loads it (an encrypted set with the
    // key its password gave).
    bool start(std::unique_ptr<SetKey> key = nullptr)
    {
        main.reset();
        workingSet.reset();
        session = std::make_unique<Session>(places, RegionalRules(',', true, QStringLiteral("dd.MM.yyyy")), clock,
                                            prompter, printer, network, shell, [](int) {});
        workingSet = std::make_unique<WorkingSet>(*session);
        if (key && workingSet->unlock("kuzgun", std::move(key)).outcome != DataFileSet::Unlock::Opened)
            return false;
        main = std::make_unique<MainWindow>(*session, *workingSet, online);
        workingSet->setPasswordLine("kuzgun");
        const bool loaded = main->load();
        main->show();
        return loaded;
    }
    MainWindow& window()
    {
        if (!main)
            start();
        return *main;
    }
    // What tells a replaced at-rest file from the one before: its inode and the moment it was written.
    std::pair<quint64, qint64> atRestStamp(DataFile f) const
    {
        struct stat st
        {
        };
        ::stat(QFile::encodeName(places.dataPath(DataFileSet::fileName(f))).constData(), &st);
        return {quint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
};

std::unique_ptr<Bench> g_bench;
// Sets that live through the cases using them; they go, windows first, while the application is still there.
std::map<std::string, std::unique_ptr<Bench>> g_kept;

std::unique_ptr<Bench>& keptBench(const std::string& name)
{
    return g_kept[name];
}

Bench& bench()
{
    if (!g_bench)
        g_bench = std::make_unique<Bench>();
    return *g_bench;
}

void Baseline(benchmark::State& state)
{
    Bench& b = bench();
    const DataFileSet set(b.places);
    const QString scratch = b.root.path() + QStringLiteral("/baseline");
    QDir().mkpath(scratch);
    for (auto _ : state) {
        // Read the five at-rest files and write each once more, the safe way (file and folder synced).
        for (DataFile f : DataFileSet::files()) {
            QByteArray content;
            LineFile::readRaw(set.atRestPath(f), &content);
            AtRestWriter::replace(scratch + QLatin1Char('/') + DataFileSet::fileName(f), content, nullptr);
        }
    }
}

// The edits on the thirty-year set are set against their floor measured beside each of them, so that what else
// the disk is doing weighs on both alike: after every edit, the files it wrote are replaced once more the safe
// way (the checked write, fdatasync, rename, folder fsync) with the content they now have.
struct EditSamples
{
    QStringList files;
    std::vector<double> edit;
    std::vector<double> floor;
};
std::map<std::string, EditSamples> g_edits;

using SteadyClock = std::chrono::steady_clock;

double msSince(SteadyClock::time_point begin)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - begin).count();
}

void noteEdit(benchmark::State& state, EditSamples* samples, SteadyClock::time_point begin, const Places& places)
{
    if (!samples)
        return;
    state.PauseTiming();
    samples->edit.push_back(msSince(begin));
    const QString scratch = places.dataFolder() + QStringLiteral("/../floor");
    QDir().mkpath(scratch);
    std::vector<QByteArray> contents;
    for (const QString& file : samples->files) {
        contents.emplace_back();
        LineFile::readRaw(places.dataPath(file), &contents.back());
    }
    const auto floorBegin = SteadyClock::now();
    for (qsizetype i = 0; i < samples->files.size(); ++i)
        AtRestWriter::replace(scratch + QLatin1Char('/') + samples->files[i], contents[size_t(i)], nullptr);
    samples->floor.push_back(msSince(floorBegin));
    state.ResumeTiming();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Return in the day entry window, until DATA.MDF at rest has been replaced.
void dayEntryWindow(benchmark::State& state, Bench& b, EditSamples* samples = nullptr)
{
    ColumnList* list = b.window().ledger()->descriptionList(LedgerTab::Side::Incoming);
    static int n = 0; // every text new, whichever run of the case this is
    for (auto _ : state) {
        const auto begin = SteadyClock::now();
        const auto before = b.atRestStamp(DataFile::DATA);
        list->setCurrentRow(4, QItemSelectionModel::ClearAndSelect);
        const QString text = QStringLiteral("entry %1").arg(++n);
        onNextModal([&](QWidget* w) {
            w->findChild<QLineEdit*>(QStringLiteral("AÇIKLAMA"))->setText(text);
            auto* total = w->findChild<QLineEdit*>(QStringLiteral("TOTAL"));
            total->setText(QStringLiteral("12,50"));
            QTest::keyClick(total, Qt::Key_Return);
        });
        // Return on the day's row, delivered as the keyboard delivers it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(list, &press);
        if (b.atRestStamp(DataFile::DATA) == before)
            state.SkipWithError("DATA.MDF was not replaced");
        noteEdit(state, samples, begin, b.places);
    }
}

void DayEntryWindow(benchmark::State& state)
{
    dayEntryWindow(state, bench());
}

// The same on the large set encrypted: every save seals the whole file again.
void EncryptedDayEntryWindow(benchmark::State& state)
{
    std::unique_ptr<Bench>& encrypted = keptBench("encrypted");
    if (!encrypted) {
        encrypted = std::make_unique<Bench>();
        encrypted->start();
        // The cost of the key does not matter here; only the sealing at every save does.
        QString error;
        WorkingSet& workingSet = *encrypted->workingSet;
        const SealHeader header = SealHeader::fresh(KeyCost{1, 8 * 1024 * 1024});
        if (!workingSet.encrypt(SealedFile::deriveKey(workingSet.passwordLine(), header), &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    dayEntryWindow(state, *encrypted);
}

// The key of an encrypted set from its password, at the cost tuned on this machine: what a start, a password
// change and the encryption itself wait for.
void KeyDerivation(benchmark::State& state)
{
    static const KeyCost cost = KeyCost::tuned();
    const SealHeader header = SealHeader::fresh(cost);
    for (auto _ : state) {
        if (!SealedFile::deriveKey("a password of the set", header))
            state.SkipWithError("no key");
    }
    state.SetLabel(
        QStringLiteral("%1 passes over %2 MiB").arg(cost.operations).arg(cost.memoryBytes >> 20).toStdString());
}

// OK in the add-purchase window, until TAKSIT.MDF at rest has been replaced.
void purchaseWindow(benchmark::State& state, Bench& b, EditSamples* samples = nullptr)
{
    InstallmentTab* tab = b.window().installments();
    InstallmentModel* model = b.window().installmentModel();
    auto* add = tab->findChild<QPushButton*>(QStringLiteral("Command1"));
    static int n = 0;
    for (auto _ : state) {
        const auto begin = SteadyClock::now();
        const auto before = b.atRestStamp(DataFile::TAKSIT);
        const QString text = QStringLiteral("new purchase %1").arg(++n);
        onNextModal([&](QWidget* w) {
            w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(text);
            w->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("500"));
            w->findChild<QLineEdit*>(QStringLiteral("Text3"))->setText(QStringLiteral("5"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        });
        QTest::mouseClick(add, Qt::LeftButton);
        if (b.atRestStamp(DataFile::TAKSIT) == before)
            state.SkipWithError("TAKSIT.MDF was not replaced");
        noteEdit(state, samples, begin, b.places);
        state.PauseTiming();
        model->remove(model->count() - 1);
        state.ResumeTiming();
    }
}

void PurchaseWindow(benchmark::State& state)
{
    purchaseWindow(state, bench());
}

// The ">" and "<" buttons, until both statement files at rest have been replaced.
void moveButton(benchmark::State& state, Bench& b, EditSamples* samples = nullptr)
{
    StatementTab* tab = b.window().statements();
    bool right = true;
    for (auto _ : state) {
        const StatementTab::Side from = right ? StatementTab::Side::ToPay : StatementTab::Side::Paid;
        state.PauseTiming();
        tab->selectRow(from, tab->descriptionList(from)->count() - 1);
        const auto before = b.atRestStamp(DataFile::EKSTREODENEN);
        state.ResumeTiming();
        const auto begin = SteadyClock::now();
        QTest::mouseClick(tab->findChild<QPushButton*>(right ? QStringLiteral("Command2") : QStringLiteral("Command3")),
                          Qt::LeftButton);
        if (b.atRestStamp(DataFile::EKSTREODENEN) == before)
            state.SkipWithError("the statement files were not replaced");
        noteEdit(state, samples, begin, b.places);
        right = !right;
    }
}

void MoveButton(benchmark::State& state)
{
    moveButton(state, bench());
}

void StartUpFreshSet(benchmark::State& state)
{
    Bench fresh(nullptr);
    for (auto _ : state)
        fresh.start();
    fresh.main.reset();
}

void StartUp(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state)
        b.start();
}

void DayEntrySaved(benchmark::State& state)
{
    Bench& b = bench();
    b.window();
    LedgerModel& ledger = b.main->ledgerModel();
    static int n = 0;
    for (auto _ : state) {
        DayEntry entry = ledger.entry(5, LedgerSide::Incoming);
        entry.description = QStringLiteral("entry %1").arg(++n);
        ledger.setEntry(entry);
    }
}

void PurchaseAdded(benchmark::State& state)
{
    Bench& b = bench();
    if (!b.main)
        b.start();
    InstallmentModel* model = b.main->installmentModel();
    static int n = 0;
    for (auto _ : state) {
        model->add({QStringLiteral("new purchase %1").arg(++n), QStringLiteral("01.12.2026 "), QStringLiteral("500"),
                    QStringLiteral("5")});
        state.PauseTiming();
        model->remove(model->count() - 1);
        state.ResumeTiming();
    }
}

void StatementMoved(benchmark::State& state)
{
    Bench& b = bench();
    if (!b.main)
        b.start();
    StatementTab* tab = b.main->statements();
    bool right = true;
    for (auto _ : state) {
        const StatementTab::Side from = right ? StatementTab::Side::ToPay : StatementTab::Side::Paid;
        state.PauseTiming();
        tab->selectRow(from, tab->descriptionList(from)->count() - 1);
        state.ResumeTiming();
        tab->move(from);
        right = !right;
    }
}

void InstallmentChart(benchmark::State& state)
{
    Bench& b = bench();
    if (!b.main)
        b.start();
    InstallmentModel* model = b.main->installmentModel();
    for (auto _ : state) {
        const auto months = ChartData::installmentMonths(b.clock.today());
        benchmark::DoNotOptimize(ChartData::installmentTotals(model->records(), months, b.session->rules()));
        model->reload();
    }
}

// The thirty-year set: each case as the user triggers it, against the floor of what that case must write.
std::unique_ptr<Bench> g_thirty;

Bench& thirty()
{
    if (!g_thirty) {
        g_thirty = std::make_unique<Bench>(&kThirtyYears);
        g_thirty->start();
    }
    return *g_thirty;
}

EditSamples& editSamples(const char* name, const QStringList& files)
{
    EditSamples& samples = g_edits[name];
    samples.files = files;
    return samples;
}

void ThirtyDayEntry(benchmark::State& state)
{
    dayEntryWindow(state, thirty(), &editSamples("ThirtyDayEntry", {QStringLiteral("DATA.MDF")}));
}

void ThirtyPurchaseAdd(benchmark::State& state)
{
    purchaseWindow(state, thirty(), &editSamples("ThirtyPurchaseAdd", {QStringLiteral("TAKSIT.MDF")}));
}

void ThirtyStatementMove(benchmark::State& state)
{
    moveButton(state, thirty(),
               &editSamples("ThirtyStatementMove",
                            {QStringLiteral("EKSTREODENECEK.MDF"), QStringLiteral("EKSTREODENEN.MDF")}));
}

// A chart or print preview as its button asks for it: from the request until the window is open and painted.
void windowCase(benchmark::State& state, const std::function<void(MainWindow&)>& request)
{
    Bench& b = thirty();
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        Clock::time_point shown;
        bool opened = false;
        onNextModal([&](QWidget* w) {
            w->grab(); // the first frame, drawn whole
            shown = Clock::now();
            opened = true;
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            else
                w->close();
        });
        const auto begin = Clock::now();
        request(b.window());
        if (!opened)
            state.SkipWithError("the window did not open");
        state.SetIterationTime(std::chrono::duration<double>(shown - begin).count());
    }
}

void ThirtyLedgerMonthChart(benchmark::State& state)
{
    windowCase(state, [](MainWindow& w) { Q_EMIT w.ledger()->monthChartRequested(); });
}

void ThirtyLedgerYearChart(benchmark::State& state)
{
    windowCase(state, [](MainWindow& w) { Q_EMIT w.ledger()->yearChartRequested(); });
}

void ThirtyInstallmentChart(benchmark::State& state)
{
    windowCase(state, [](MainWindow& w) { Q_EMIT w.installments()->chartRequested(); });
}

void ThirtyLedgerPreview(benchmark::State& state)
{
    windowCase(state, [](MainWindow& w) { Q_EMIT w.ledger()->printRequested(); });
}

void ThirtyInstallmentPreview(benchmark::State& state)
{
    windowCase(state, [](MainWindow& w) { Q_EMIT w.installments()->printRequested(); });
}

void ThirtyStatementPreview(benchmark::State& state)
{
    windowCase(state, [](MainWindow& w) { Q_EMIT w.statements()->printRequested(); });
}

void ThirtyCardPreview(benchmark::State& state)
{
    windowCase(state, [](MainWindow& w) { Q_EMIT w.cards()->printRequested(); });
}

// The start after the password: the set's check before the password window, then the main window's load.
void startUp(benchmark::State& state, Bench& b)
{
    for (auto _ : state) {
        // The windows of the run before go first, outside the time: a start has none to take down.
        state.PauseTiming();
        b.main.reset();
        b.workingSet.reset();
        state.ResumeTiming();
        if (SetOpening::decide(DataFileSet(b.places)).action != SetOpening::Decision::Action::Open || !b.start())
            state.SkipWithError("the set did not open");
    }
}

void ThirtyStartUp(benchmark::State& state)
{
    std::unique_ptr<Bench>& b = keptBench("thirty start-up");
    if (!b)
        b = std::make_unique<Bench>(&kThirtyYears);
    startUp(state, *b);
}

void HalfYearStartUp(benchmark::State& state)
{
    std::unique_ptr<Bench>& b = keptBench("half-year start-up");
    if (!b)
        b = std::make_unique<Bench>(&kHalfYear);
    startUp(state, *b);
}

// A start under the other decimal separator: the set converted to it, back and forth.
void ThirtyConversion(benchmark::State& state)
{
    std::unique_ptr<Bench>& kept = keptBench("conversion");
    if (!kept)
        kept = std::make_unique<Bench>(&kThirtyYears);
    Bench& b = *kept;
    static bool toPoint = true;
    if (!b.workingSet) {
        b.session = std::make_unique<Session>(b.places, RegionalRules(',', true, QStringLiteral("dd.MM.yyyy")), b.clock,
                                              b.prompter, b.printer, b.network, b.shell, [](int) {});
        b.workingSet = std::make_unique<WorkingSet>(*b.session);
        b.workingSet->setPasswordLine("kuzgun");
    }
    EditSamples& samples =
        editSamples("ThirtyConversion",
                    {QStringLiteral("DATA.MDF"), QStringLiteral("TAKSIT.MDF"), QStringLiteral("EKSTREODENECEK.MDF"),
                     QStringLiteral("EKSTREODENEN.MDF"), QStringLiteral("AYIRAC.MDF")});
    for (auto _ : state) {
        const auto begin = SteadyClock::now();
        RegionalConversion::Check check;
        check.storedSeparator = toPoint ? QStringLiteral(",") : QStringLiteral(".");
        check.AYIRAC = toPoint ? QStringLiteral(".") : QStringLiteral(",");
        check.storedOrder = check.orderText = RegionalConversion::dateOrderText(true);
        QString error;
        if (!b.workingSet->convertToMachineRules(check, QLatin1Char('.'), &error))
            state.SkipWithError(qPrintable(error));
        noteEdit(state, &samples, begin, b.places);
        toPoint = !toPoint;
    }
}

// The peak memory of opening a set and making one change in it, in a process of its own: the plain thirty-year
// set, the same encrypted (with the key's cost tuned as a real encryption does), and a fresh set for what Qt and
// the windows take by themselves.
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

int memoryCase(const QString& kind, const QString& folder)
{
    Bench b(nullptr, folder);
    const SetOpening::Decision decision = SetOpening::decide(DataFileSet(b.places));
    std::unique_ptr<SetKey> key;
    if (kind == QLatin1String("encrypted")) {
        if (decision.action != SetOpening::Decision::Action::AskForKey || !decision.header)
            return 2;
        key = SealedFile::deriveKey("kuzgun", *decision.header);
    } else if (decision.action != SetOpening::Decision::Action::Open) {
        return 2;
    }
    if (!b.start(std::move(key)))
        return 3;
    LedgerModel& ledger = b.main->ledgerModel();
    DayEntry entry = ledger.entry(5, LedgerSide::Incoming);
    entry.description = QStringLiteral("one change");
    if (!ledger.setEntry(entry))
        return 4;
    std::printf("%ld\n", peakKiB());
    b.main.reset();
    b.workingSet->deleteWorkingCopies();
    return 0;
}

struct MemoryFigure
{
    QString name;
    long kib = -1;
};
std::vector<MemoryFigure> g_memory;
quint64 g_keyMemory = 0;

void measureMemory(const char* self)
{
    Bench fresh(nullptr);
    Bench plain(&kThirtyYears);
    Bench encrypted(&kThirtyYears);
    encrypted.start();
    const SealHeader header = SealHeader::fresh(KeyCost::tuned());
    g_keyMemory = header.cost.memoryBytes;
    QString error;
    if (!encrypted.workingSet->encrypt(SealedFile::deriveKey("kuzgun", header), &error))
        std::fprintf(stderr, "the set could not be encrypted: %s\n", qPrintable(error));
    encrypted.main.reset();
    encrypted.workingSet->deleteWorkingCopies();
    for (const auto& [name, kind, bench] :
         {std::tuple{"fresh set", "plain", &fresh}, std::tuple{"thirty years, plain", "plain", &plain},
          std::tuple{"thirty years, encrypted", "encrypted", &encrypted}}) {
        QProcess child;
        child.start(QString::fromLocal8Bit(self),
                    {QStringLiteral("--memory-case"), QString::fromLatin1(kind), bench->rootPath});
        child.waitForFinished(120000);
        MemoryFigure figure{QString::fromLatin1(name)};
        if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
            figure.kib = child.readAllStandardOutput().trimmed().toLong();
        else
            std::fprintf(stderr, "memory case %s failed (%d)\n", name, child.exitCode());
        g_memory.push_back(figure);
    }
}

// Prints each median and its ratio to the baseline's at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime(); // ms, the benchmarks' unit
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double baseline = m_medians["Baseline"];
        std::printf("\n%-26s %12s %10s\n", "median", "ms", "x baseline");
        for (const auto& [name, ms] : m_medians) {
            if (name.rfind("Thirty", 0) != 0 && name.rfind("HalfYear", 0) != 0)
                std::printf("%-26s %12.2f %10.2f\n", name.c_str(), ms, baseline > 0 ? ms / baseline : 0.0);
        }

        std::printf("\nThirty years (360 months, every day filled; 1,200 purchases; 1,500 statement lines a side; "
                    "120 cards)\n%-26s %12s %10s %10s\n",
                    "median", "ms", "floor ms", "x floor");
        for (const auto& [name, samples] : g_edits) {
            const double edit = median(samples.edit);
            const double floor = median(samples.floor);
            std::printf("%-26s %12.2f %10.2f %10.2f\n", name.c_str(), edit, floor, floor > 0 ? edit / floor : 0.0);
        }
        for (const auto& [name, ms] : m_medians) {
            if (name.rfind("Thirty", 0) == 0 || name.rfind("HalfYear", 0) == 0)
                std::printf("%-26s %12.2f\n", name.c_str(), ms);
        }
        std::printf("%-26s %12.2f\n", "start-up added over half-year",
                    m_medians["ThirtyStartUp"] - m_medians["HalfYearStartUp"]);
        const double preview = m_medians["ThirtyLedgerPreview"];
        std::printf("%-26s %12.2f  (installment chart / ledger print preview)\n", "chart vs preview",
                    preview > 0 ? m_medians["ThirtyInstallmentChart"] / preview : 0.0);
        std::printf("\nPeak memory (VmHWM) of opening a set and making one change, each in a process of its own\n");
        for (const auto& figure : g_memory)
            std::printf("%-26s %9.1f MB\n", qPrintable(figure.name), figure.kib / 1024.0);
        std::printf("%-26s %9.1f MB  (the encrypted set's header parameters)\n", "key derivation memory",
                    g_keyMemory / (1024.0 * 1024.0));
    }

private:
    std::map<std::string, double> m_medians;
};

} // namespace

BENCHMARK(Baseline)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(StartUpFreshSet)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DayEntryWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PurchaseWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(MoveButton)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(EncryptedDayEntryWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(KeyDerivation)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DayEntrySaved)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PurchaseAdded)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(StatementMoved)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(InstallmentChart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK(ThirtyDayEntry)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(1);
BENCHMARK(ThirtyPurchaseAdd)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(1);
BENCHMARK(ThirtyStatementMove)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(1);
BENCHMARK(ThirtyLedgerMonthChart)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(ThirtyLedgerYearChart)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(ThirtyInstallmentChart)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(ThirtyLedgerPreview)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(ThirtyInstallmentPreview)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(ThirtyStatementPreview)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(ThirtyCardPreview)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(HalfYearStartUp)->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(ThirtyStartUp)->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(ThirtyConversion)->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppStyle::apply();
    if (argc == 4 && qstrcmp(argv[1], "--memory-case") == 0)
        return memoryCase(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    benchmark::Initialize(&argc, argv);
    // Each case's peak in a child of its own, before this process has grown with the others.
    if (!qEnvironmentVariableIsSet("KESENOT_BENCH_NO_MEMORY"))
        measureMemory(argv[0]);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_bench.reset(); // the windows go while the application is still there
    g_thirty.reset();
    for (auto& [name, kept] : g_kept) {
        if (kept)
            kept->main.reset();
        kept.reset();
    }
    return 0;
}
