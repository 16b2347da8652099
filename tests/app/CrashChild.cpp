// The child of the crash test: the real program (start-up chain, password window, main window, entry
// windows) on a data folder, driven the way a user drives it, until it is killed. On standard output it says
// "login <password>" and "ready" once the main window is up, then waits for "go" on standard input, says
// "edit <n>" as it begins an edit, and after every edit whose window has closed says "done <kind> <n>" ("done w <n>
// <password>" for a password change, after "trying <password>" before its OK; "done x <n>" when the set has been
// encrypted from the File menu; "done r <n>" when the oldest backup was restored, which ends the run; "done i <n>"
// when a bank's statement of twelve rows was imported into the ledger). Options:
// --die-at <step>:<k> stops the process at the k-th such step of the at-rest writer, as a crash there would; --only
// <kind> makes only edits of that kind (e, p, s, m, c, w, x, r or i; r and i only so);
// --stop-after <n> makes n edits, then says "idle" and waits; --hold-messages keeps every message box open, as a
// user who has not read it yet does, after saying "holding".
#include "app/AppStyle.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "common/ColumnList.h"
#include "exchange/ImportFileDialog.h"
#include "installments/InstallmentTab.h"
#include "ledger/LedgerTab.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "statements/StatementTab.h"
#include "store/AtRestWriter.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <csignal>
#include <cstdio>

namespace {

class ChildPrompter : public Prompter
{
public:
    void message(QWidget*, const QString& text, const QString&, Icon) override
    {
        last = text;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        if (hold) {
            std::printf("holding\n");
            std::fflush(stdout);
            QEventLoop box; // ends only with the run, as a message box does when the program is ended
            box.exec();
        }
    }
    bool question(QWidget*, const QString&, const QString&) override { return true; }
    // The password the set was opened with, when a command asks for it again.
    std::optional<QString> password(QWidget*, const QString&, const QString&) override { return current; }
    QString last;
    QString current;
    bool hold = false;
};

class FixedClock : public Clock
{
public:
    // Day and month differ, so a swap of the date order shows in every start date.
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 5), QTime(10, 0)); }
};

void say(const QByteArray& line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

QWidget* visibleTopLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return w;
    }
    return nullptr;
}

template <typename T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromUtf8(name));
    if (!found) {
        std::fprintf(stderr, "no %s\n", name);
        std::abort();
    }
    return found;
}

// Says "done" when the next modal window closes with OK.
void whenAccepted(QWidget* window, const QByteArray& line)
{
    QObject::connect(static_cast<QDialog*>(window), &QDialog::finished, window, [line](int result) {
        if (result == QDialog::Accepted)
            say(line);
    });
}

class Driver : public QObject
{
public:
    Driver(ChildPrompter& prompter, QStringList passwords, int first, quint32 seed, QString only, int stopAfter)
        : m_prompter(prompter), m_passwords(std::move(passwords)), m_n(first), m_random(seed), m_only(std::move(only)),
          m_left(stopAfter)
    {
        QTimer::singleShot(20, this, [this] { logIn(); });
    }

private:
    void logIn()
    {
        if (auto* main = static_cast<MainWindow*>(visibleTopLevel(QStringLiteral("anapencere")))) {
            m_main = main;
            m_prompter.current = m_passwords.value(m_tried - 1);
            say("login " + m_passwords.value(m_tried - 1).toUtf8());
            say("ready");
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                std::exit(4);
            QTimer::singleShot(0, this, [this] { edit(); });
            return;
        }
        if (QWidget* window = visibleTopLevel(QStringLiteral("ŞİFREKONTROL"))) {
            if (m_tried >= m_passwords.size()) {
                std::fprintf(stderr, "no password opens the set\n");
                std::exit(5);
            }
            auto* text = child<QLineEdit>(window, "Text1");
            text->setText(m_passwords[m_tried++]);
            QTest::keyClick(text, Qt::Key_Return);
        }
        QTimer::singleShot(10, this, [this] { logIn(); });
    }

    QString amount(const char* whole) const { return QString::fromLatin1(whole) + m_main->state().separator + "50"; }

    void edit()
    {
        if (m_left == 0) {
            say("idle");
            return;
        }
        --m_left;
        const int n = m_n++;
        const QByteArray tag = QByteArray::number(n);
        say("edit " + tag); // so the next run numbers its edits after this one, finished or not
        static const QMap<QString, quint32> kinds = {
            {QStringLiteral("e"), 0},  {QStringLiteral("p"), 25},  {QStringLiteral("s"), 45},
            {QStringLiteral("m"), 65}, {QStringLiteral("c"), 80},  {QStringLiteral("w"), 94},
            {QStringLiteral("x"), 97}, {QStringLiteral("r"), 100}, {QStringLiteral("i"), 101}};
        const quint32 kind = m_only.isEmpty() ? m_random.bounded(100) : kinds.value(m_only);
        if (kind < 25) { // a day entry in a slot of its own
            const QDate day(2000 + n / 336, (n / 28) % 12 + 1, n % 28 + 1);
            auto* calendar = child<QCalendarWidget>(m_main, "AYLAR");
            calendar->setSelectedDate(day);
            Q_EMIT calendar->clicked(day);
            ColumnList* list = m_main->ledger()->descriptionList(LedgerTab::Side::Incoming);
            list->setCurrentRow(day.day() - 1, QItemSelectionModel::ClearAndSelect);
            onNextModal([=, this](QWidget* w) {
                whenAccepted(w, "done e " + tag);
                child<QLineEdit>(w, "AÇIKLAMA")->setText(QStringLiteral("e%1").arg(n));
                auto* total = child<QLineEdit>(w, "TOTAL");
                total->setText(amount("1"));
                QTest::keyClick(total, Qt::Key_Return);
            });
            QTest::keyClick(list, Qt::Key_Return);
        } else if (kind < 45) { // a purchase
            onNextModal([=](QWidget* w) {
                whenAccepted(w, "done p " + tag);
                child<QLineEdit>(w, "Text1")->setText(QStringLiteral("p%1").arg(n));
                child<QLineEdit>(w, "Text2")->setText(QStringLiteral("100"));
                child<QLineEdit>(w, "Text3")->setText(QStringLiteral("10"));
                QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
            });
            QTest::mouseClick(child<QPushButton>(m_main->installments(), "Command1"), Qt::LeftButton);
        } else if (kind < 65) { // a statement line to pay
            onNextModal([=, this](QWidget* w) {
                whenAccepted(w, "done s " + tag);
                child<QComboBox>(w, "Combo1")->setCurrentIndex(0);
                child<QLineEdit>(w, "Text1")->setText(QStringLiteral("s%1").arg(n));
                child<QLineEdit>(w, "Text2")->setText(amount("2"));
                QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
            });
            QTest::mouseClick(child<QPushButton>(m_main->statements(), "Command4"), Qt::LeftButton);
        } else if (kind < 80) { // a line moved to the other side, whichever has one
            StatementTab* tab = m_main->statements();
            const auto from = m_random.bounded(2) ? StatementTab::Side::ToPay : StatementTab::Side::Paid;
            const int rows = tab->descriptionList(from)->count();
            if (rows > 0) {
                tab->selectRow(from, int(m_random.bounded(rows)));
                QTest::mouseClick(child<QPushButton>(tab, from == StatementTab::Side::ToPay ? "Command2" : "Command3"),
                                  Qt::LeftButton);
                say("moved " + tag);
            }
        } else if (kind < 94) { // a card, added from the card sheet
            QWidget* cards = m_main->findChild<QWidget*>(QStringLiteral("CardTab"));
            child<QLineEdit>(cards, "KİSMİ")->setText(QStringLiteral("c%1").arg(n));
            child<QLineEdit>(cards, "KNO")->setText(QStringLiteral("4000 %1").arg(n));
            m_prompter.last.clear();
            QTest::mouseClick(child<QPushButton>(cards, "Command5"), Qt::LeftButton);
            if (m_prompter.last == QLatin1String("Save complete...."))
                say("done c " + tag);
        } else if (kind >= 101) { // a bank's statement imported into the ledger from the File menu
            importStatement(n);
        } else if (kind >= 100) { // the oldest backup put in place from the File menu, which ends the run
            onNextModal([](QWidget* w) {
                auto* list = child<QTreeWidget>(w, "backups");
                list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
                QTest::mouseClick(child<QPushButton>(w, "restore"), Qt::LeftButton);
            });
            m_prompter.last.clear();
            m_main->findChild<QAction*>(QStringLiteral("restoreBackup"))->trigger();
            if (m_prompter.last.startsWith(QLatin1String("The backup has been restored")))
                say("done r " + tag);
            return;
        } else if (kind >= 97) { // the set encrypted with its password (refused with the initial one, or twice)
            m_prompter.last.clear();
            m_main->findChild<QAction*>(QStringLiteral("encryptDataFiles"))->trigger();
            if (m_prompter.last.startsWith(QLatin1String("The data files are encrypted.")))
                say("done x " + tag);
        } else { // the password
            const QString next = QStringLiteral("newpass%1").arg(n);
            const QString current = m_passwords.value(m_tried - 1);
            onNextModal([=, this](QWidget* w) {
                child<QLineEdit>(w, "Text1")->setText(current);
                child<QLineEdit>(w, "Text2")->setText(next);
                child<QLineEdit>(w, "Text3")->setText(next);
                QObject::connect(static_cast<QDialog*>(w), &QDialog::finished, w, [=, this] {
                    if (m_prompter.last.startsWith(QLatin1String("Password changed successfully...."))) {
                        m_passwords[m_tried - 1] = next;
                        m_prompter.current = next;
                        say("done w " + tag + ' ' + next.toUtf8());
                    }
                });
                say("trying " + next.toUtf8());
                m_prompter.last.clear();
                QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
            });
            m_main->findChild<QAction*>(QStringLiteral("sifredegistir"))->trigger();
        }
        QTimer::singleShot(0, this, [this] { edit(); });
    }

    // Twelve rows of money coming in, one a day in March 2031, "import <n>-<k>" with an amount of "1<k>,25".
    void importStatement(int n)
    {
        const QString path = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/statement-%1.csv").arg(n);
        QByteArray csv = "Date;Description;Amount\n";
        for (int k = 0; k < 12; ++k)
            csv += QStringLiteral("2031-03-%1;import %2-%3;1%3,25\n")
                       .arg(k + 1, 2, 10, QLatin1Char('0'))
                       .arg(n)
                       .arg(k)
                       .toUtf8();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size())
            std::abort();
        file.close();
        ImportFileDialog::setAnswer([path](QWidget*) { return path; });
        onNextModal([](QWidget* w) {
            QTest::mouseClick(child<QPushButton>(w, "importChooseFile"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(w, "importOk"), Qt::LeftButton);
        });
        m_prompter.last.clear();
        m_main->findChild<QAction*>(QStringLiteral("importStatement"))->trigger();
        ImportFileDialog::setAnswer({});
        QFile::remove(path);
        if (m_prompter.last == QLatin1String("12 rows were imported."))
            say("done i " + QByteArray::number(n));
    }

    ChildPrompter& m_prompter;
    QStringList m_passwords;
    int m_tried = 0;
    int m_n;
    QRandomGenerator m_random;
    QString m_only;
    int m_left; // edits still to make; negative: no end
    MainWindow* m_main = nullptr;
};

// "--die-at Rename:3": the process ends itself at the third rename of the at-rest writer; "--die-at Any:7" at its
// seventh step of any kind. With --count-steps every step is said on standard error ("step Rename <path>").
void dieAt(const QString& spec, bool countSteps)
{
    static const QMap<QString, AtRestWriter::Step> steps = {
        {QStringLiteral("Create"), AtRestWriter::Step::Create},
        {QStringLiteral("Write"), AtRestWriter::Step::Write},
        {QStringLiteral("Sync"), AtRestWriter::Step::Sync},
        {QStringLiteral("Close"), AtRestWriter::Step::Close},
        {QStringLiteral("Rename"), AtRestWriter::Step::Rename},
        {QStringLiteral("SyncFolder"), AtRestWriter::Step::SyncFolder},
        {QStringLiteral("Remove"), AtRestWriter::Step::Remove},
    };
    const QStringList parts = spec.split(QLatin1Char(':'));
    const bool any = parts.value(0) == QLatin1String("Any");
    const AtRestWriter::Step step = steps.value(parts.value(0), AtRestWriter::Step::Rename);
    auto left = std::make_shared<int>(spec.isEmpty() ? -1 : parts.value(1).toInt());
    AtRestWriter::setFaultHook([=](AtRestWriter::Step at, const QString& path) {
        if (countSteps)
            std::fprintf(stderr, "step %s %s\n", qPrintable(steps.key(at)), qPrintable(path));
        if ((any || at == step) && *left > 0 && --*left == 0)
            std::raise(SIGKILL);
        return 0;
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AppStyle::apply();
    const QStringList args = QApplication::arguments();
    if (args.size() < 5)
        return 2;
    const int dieIndex = args.indexOf(QStringLiteral("--die-at"));
    const bool countSteps = args.contains(QStringLiteral("--count-steps"));
    if (dieIndex > 0 || countSteps)
        dieAt(dieIndex > 0 ? args.value(dieIndex + 1) : QString(), countSteps);

    ChildPrompter prompter;
    FixedClock clock;
    prompter.hold = args.contains(QStringLiteral("--hold-messages"));
    const int onlyIndex = args.indexOf(QStringLiteral("--only"));
    const int stopIndex = args.indexOf(QStringLiteral("--stop-after"));
    Driver driver(prompter, args[4].split(QLatin1Char(',')), args[2].toInt(), args[3].toUInt(),
                  onlyIndex > 0 ? args.value(onlyIndex + 1) : QString(),
                  stopIndex > 0 ? args.value(stopIndex + 1).toInt() : -1);
    const int code = Program::run(args[1], prompter, clock);
    std::fprintf(stderr, "ended with %d\n", code);
    return 3;
}
