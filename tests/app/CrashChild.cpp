// The child of the crash test: opens a data folder like the program does and makes edits on all four
// tabs without end, saying "done <kind> <n>" on standard output after each edit is in the data folder.
#include "app/AppStyle.h"
#include "app/Context.h"
#include "app/anapencere.h"
#include "cards/CardTab.h"
#include "installments/InstallmentTab.h"
#include "ledger/LedgerTab.h"
#include "platform/CodePage.h"
#include "platform/ColumnList.h"
#include "platform/Printer.h"
#include "platform/Prompter.h"
#include "statements/StatementTab.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QRandomGenerator>

#include <cstdio>

namespace {

class NoPrompter : public Prompter
{
public:
    void message(QWidget*, const QString& text, const QString&, Icon) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool question(QWidget*, const QString&, const QString&) override { return true; }
};

class SystemTime : public Clock
{
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); }
};

void done(const char* kind, int n)
{
    std::printf("done %s %d\n", kind, n);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppStyle::apply();
    if (argc < 5)
        return 2;
    const Places places(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    int n = atoi(argv[3]);
    QRandomGenerator random(quint32(atoi(argv[4])));

    NoPrompter prompter;
    SystemTime clock;
    SystemPrinter printer;
    Context context(places, RegionalRules(',', true, QStringLiteral("dd.MM.yyyy")), clock, prompter, printer,
                    [](int) {});
    anapencere main(context);
    if (!main.load())
        return 3;
    main.setOKUNANSIFRE(CodePage::decode(context.set.checkSet().firstLines[0]));

    for (;; ++n) {
        const QByteArray tag = QByteArray::number(n);
        switch (random.bounded(5)) {
        case 0: { // a ledger entry in a slot of its own
            const QDate day(2000 + n / 336, (n / 28) % 12 + 1, n % 28 + 1);
            main.ledger()->findChild<QCalendarWidget*>(QStringLiteral("AYLAR"))->setSelectedDate(day);
            ColumnList* list = main.ledger()->descriptionList(LedgerTab::Side::Incoming);
            list->setRowText(day.day() - 1, QStringLiteral("e%1").arg(n));
            main.ledger()->amountList(LedgerTab::Side::Incoming)->setRowText(day.day() - 1, QStringLiteral("1,50"));
            if (main.ledger()->KAYDET()) {
                main.OKU();
                done("e", n);
            }
            break;
        }
        case 1: // a purchase
            if (main.installments()->rewrite([&](QList<InstallmentRecord> records) {
                    records.append({QStringLiteral("p%1").arg(n), QStringLiteral("01.01.2026 "), QStringLiteral("100"),
                                    QStringLiteral("10")});
                    return records;
                })) {
                main.OKU2();
                done("p", n);
            }
            break;
        case 2: // a statement line
            if (main.statements()->rewrite(StatementTab::Side::ToPay, [&](QList<StatementLine> lines) {
                    lines.append({QStringLiteral("s%1").arg(n), QStringLiteral("2,50")});
                    return lines;
                })) {
                main.statements()->readBoth();
                done("s", n);
            }
            break;
        case 3: { // a line moved to the other side, whichever has one
            StatementTab* tab = main.statements();
            const auto from = random.bounded(2) ? StatementTab::Side::ToPay : StatementTab::Side::Paid;
            const int rows = tab->descriptionList(from)->count();
            if (rows > 0) {
                tab->selectRow(from, int(random.bounded(rows)));
                tab->move(from);
            }
            break;
        }
        default: // a card
            if (main.rewriteRecords(DataFile::KART, [&](const QStringList& records) {
                    QStringList lines = records;
                    lines.append(QStringLiteral("c%1").arg(n));
                    for (int f = 1; f < 19; ++f)
                        lines.append(QStringLiteral("field %1").arg(f));
                    return lines;
                })) {
                main.OKU5();
                done("c", n);
            }
            break;
        }
    }
}
