// Times edits as a user makes them (the windows' own handlers, offscreen, until the at-rest file has been
// replaced) and the data procedures of the real main window, on a large data set, against a baseline that
// reads the same five files and writes each once the safe way. Run with `make benchmark`.
#include "app/AppStyle.h"
#include "app/MainWindow.h"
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
#include "store/WorkingSet.h"

#include "support/FakeOnline.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sys/stat.h>

namespace {

// KESENOT_BENCH_SCALE=2 doubles every file, to see the cost grow with the data.
const int kScale = qMax(1, qEnvironmentVariableIntValue("KESENOT_BENCH_SCALE"));
const int kMonths = 600 * kScale;
const int kPurchases = 2000 * kScale;
const int kStatementLines = 2500 * kScale;
const int kCards = 200 * kScale;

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

// The large data set: 600 months, 2,000 purchases, 2,500 statement lines a side, 200 cards.
void writeDataSet(const Places& places)
{
    QList<QByteArray> data{"kuzgun"};
    for (int m = 0; m < kMonths; ++m) {
        const int year = 1000 + m / 12;
        const int month = m % 12 + 1;
        data.append("TARIH" + QByteArray::number(year) + QByteArray::number(month));
        for (int d = 0; d < 31; ++d)
            data << "salary part " + QByteArray::number(d) << QByteArray::number(100 + d) + ",50"
                 << "groceries and bills" << QByteArray::number(40 + d) + ",25";
    }
    QList<QByteArray> purchases{"kuzgun"};
    for (int i = 0; i < kPurchases; ++i)
        purchases << "purchase " + QByteArray::number(i) << "15.0" + QByteArray::number(i % 9 + 1) + ".2025 "
                  << QByteArray::number(1000 + i) + ",50" << QByteArray::number(i % 24 + 1);
    QList<QByteArray> toPay{"kuzgun"};
    QList<QByteArray> paid{"kuzgun"};
    for (int i = 0; i < kStatementLines; ++i) {
        toPay << "statement line " + QByteArray::number(i) << QByteArray::number(i % 500) + ",75";
        paid << "paid line " + QByteArray::number(i) << QByteArray::number(i % 300) + ",10";
    }
    QList<QByteArray> cards{"kuzgun"};
    for (int i = 0; i < kCards; ++i) {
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
    Places places{root.path() + QStringLiteral("/data"), root.path() + QStringLiteral("/work")};
    SilentPrompter prompter;
    FixedClock clock;
    SystemPrinter printer{root.path() + QStringLiteral("/printed")};
    FakeNetwork network;
    FakeShell shell;
    OnlineSettings online;
    std::unique_ptr<Session> session;
    std::unique_ptr<WorkingSet> workingSet;
    std::unique_ptr<MainWindow> main;

    explicit Bench(bool large = true)
    {
        places.prepareDataFolder();
        places.prepareWorkFolder();
        if (large) {
            writeDataSet(places);
        } else {
            for (DataFile f : DataFileSet::files())
                writeScrambled(places.dataPath(DataFileSet::fileName(f)), {"kuzgun"});
            LineFile::write(places.dataPath(QStringLiteral("AYIRAC.MDF")), {",", "gg/aa/yyyy"}, nullptr);
        }
    }

    void start()
    {
        main.reset();
        workingSet.reset();
        session = std::make_unique<Session>(places, RegionalRules(',', true, QStringLiteral("dd.MM.yyyy")), clock,
                                            prompter, printer, network, shell, [](int) {});
        workingSet = std::make_unique<WorkingSet>(*session);
        main = std::make_unique<MainWindow>(*session, *workingSet, online);
        main->load();
        workingSet->setPasswordLine("kuzgun");
        main->show();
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

// Return in the day entry window, until DATA.MDF at rest has been replaced.
void dayEntryWindow(benchmark::State& state, Bench& b)
{
    ColumnList* list = b.window().ledger()->descriptionList(LedgerTab::Side::Incoming);
    static int n = 0; // every text new, whichever run of the case this is
    for (auto _ : state) {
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
    }
}

void DayEntryWindow(benchmark::State& state)
{
    dayEntryWindow(state, bench());
}

// The same on the large set encrypted: every save seals the whole file again.
void EncryptedDayEntryWindow(benchmark::State& state)
{
    static std::unique_ptr<Bench> encrypted;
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
void PurchaseWindow(benchmark::State& state)
{
    Bench& b = bench();
    InstallmentTab* tab = b.window().installments();
    InstallmentModel* model = b.window().installmentModel();
    auto* add = tab->findChild<QPushButton*>(QStringLiteral("Command1"));
    static int n = 0;
    for (auto _ : state) {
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
        state.PauseTiming();
        model->remove(model->count() - 1);
        state.ResumeTiming();
    }
}

// The ">" and "<" buttons, until both statement files at rest have been replaced.
void MoveButton(benchmark::State& state)
{
    Bench& b = bench();
    StatementTab* tab = b.window().statements();
    bool right = true;
    for (auto _ : state) {
        const StatementTab::Side from = right ? StatementTab::Side::ToPay : StatementTab::Side::Paid;
        state.PauseTiming();
        tab->selectRow(from, tab->descriptionList(from)->count() - 1);
        const auto before = b.atRestStamp(DataFile::EKSTREODENEN);
        state.ResumeTiming();
        QTest::mouseClick(tab->findChild<QPushButton*>(right ? QStringLiteral("Command2") : QStringLiteral("Command3")),
                          Qt::LeftButton);
        if (b.atRestStamp(DataFile::EKSTREODENEN) == before)
            state.SkipWithError("the statement files were not replaced");
        right = !right;
    }
}

void StartUpFreshSet(benchmark::State& state)
{
    Bench fresh(false);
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
        for (const auto& [name, ms] : m_medians)
            std::printf("%-26s %12.2f %10.2f\n", name.c_str(), ms, baseline > 0 ? ms / baseline : 0.0);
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

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppStyle::apply();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_bench.reset(); // the windows go while the application is still there
    return 0;
}
