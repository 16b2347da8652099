/*
 * Main window holding four tab pages that read and rewrite the data files through this window's
 * working-copy methods. load checks the regional settings, converts carried files when asked,
 * prepares working copies with DESIFRELE and then lets each tab read its file; showMainWindow
 * shows it and emits passwordAccepted once. Every read or rewrite first calls ensureWorkingCopy,
 * which restores a working copy that was removed or changed outside. SIFRELE syncs the working
 * copies to the data folder and tracks whether the folder is behind, and that flag decides whether
 * shutdown, endWithoutQuestion and the destructor delete the working copies.
 */
#include "anapencere.h"

#include "app/AmountText.h"
#include "app/Context.h"
#include "app/Logo.h"
#include "app/RegionalSettings.h"
#include "cards/CardTab.h"
#include "installments/InstallmentTab.h"
#include "ledger/LedgerTab.h"
#include "online/MESAJGONDER.h"
#include "online/MHAKKINDA.h"
#include "online/OnlineText.h"
#include "online/YENISURUM.h"
#include "platform/CodePage.h"
#include "platform/Network.h"
#include "platform/Twips.h"
#include "reports/GRAFIK.h"
#include "reports/YAZDIR.h"
#include "statements/StatementTab.h"
#include "store/SIFREDEGISTIR.h"
#include "store/Scrambler.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

using Twips::px;

namespace {

// The tab pages hold controls down to 10650 twips; the strip under the tabs holds AYIRAÇ and TARIHCI.
constexpr int kWidth = 13275;
// The window height is the tab bar's own hinted height plus these twip heights, so pages keep
// their full height whatever the style's tab bar measures.
constexpr int kPageHeight = 10680;
constexpr int kStripHeight = 300;

} // namespace

anapencere::anapencere(Context& context, QWidget* parent) : QMainWindow(parent), m_context(context)
{
    setObjectName(QStringLiteral("anapencere"));
    setWindowIcon(Logo::icon());

    auto* central = new QWidget(this);
    setCentralWidget(central);

    m_SSTab1 = new QTabWidget(central);
    m_SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The pages are added empty and each tab class below builds into its page by index, so this
    // caption order must match the order of the tab constructors.
    for (const char* caption : {"MONEY IN && OUT", "INSTALLMENT SHOPPING", "EXTRACT RECORDS", "CARD INFORMATIONS"}) {
        auto* page = new QWidget;
        m_SSTab1->addTab(page, QString::fromLatin1(caption));
    }
    const int tabBarHeight = m_SSTab1->tabBar()->sizeHint().height();
    const int tabsHeight = tabBarHeight + px(kPageHeight);
    m_SSTab1->setGeometry(0, 0, px(kWidth), tabsHeight);

    m_ledger = new LedgerTab(context, *this, m_SSTab1->widget(0));
    m_installments = new InstallmentTab(context, *this, m_SSTab1->widget(1));
    m_statements = new StatementTab(context, *this, m_SSTab1->widget(2));
    m_cards = new CardTab(context, *this, m_SSTab1->widget(3));
    // connectReports looks up buttons by object name inside the tabs, so it must run after all
    // four tab objects exist.
    connectReports();

    // AYIRAÇ is shown read-only: it is what the machine uses, not something to edit.
    m_AYIRAC = new QLineEdit(central);
    m_AYIRAC->setObjectName(QStringLiteral("AYIRAÇ"));
    m_AYIRAC->setReadOnly(true);
    m_AYIRAC->setFrame(false);
    m_AYIRAC->setGeometry(0, tabsHeight + 1, px(375), px(285));

    // AYIRAÇ takes the first 375 twips of the strip and TARIHCI the next 495, ending at 870; the
    // warning label starts at 1000 twips, to their right.
    m_TARIHCI = new QLineEdit(central);
    m_TARIHCI->setObjectName(QStringLiteral("TARIHCI"));
    m_TARIHCI->setReadOnly(true);
    m_TARIHCI->setFrame(false);
    m_TARIHCI->setGeometry(px(375), tabsHeight + 1, px(495), px(285));

    // Shown while the data folder is missing changes, so a failed save can never pass for a saved one.
    m_behindMark = new QLabel(QStringLiteral("Changes are NOT saved in the data folder. KESENOT tries again at "
                                             "every change."),
                              central);
    m_behindMark->setObjectName(QStringLiteral("dataFolderBehind"));
    m_behindMark->setStyleSheet(QStringLiteral("color: white; background: #b00000; font-weight: bold;"));
    m_behindMark->setAlignment(Qt::AlignCenter);
    // Two pixels shorter than the strip, starting one pixel below the tabs, so the label stays
    // inside the fixed-size central widget.
    m_behindMark->setGeometry(px(1000), tabsHeight + 1, px(kWidth - 1000), px(kStripHeight) - 2);
    m_behindMark->hide();

    m_dosya = menuBar()->addMenu(QStringLiteral("File"));
    m_dosya->setObjectName(QStringLiteral("dosya"));
    m_cikis = m_dosya->addAction(QStringLiteral("Exit"));
    m_cikis->setObjectName(QStringLiteral("cikis"));
    m_cikis->setShortcut(QKeySequence::Quit);
    // Exit and closing the window both go through shutdown, which can refuse while changes are
    // missing from the data folder.
    connect(m_cikis, &QAction::triggered, this, &anapencere::shutdown);

    m_sifredegistir = menuBar()->addAction(QStringLiteral("Change Data Files Password"));
    m_sifredegistir->setObjectName(QStringLiteral("sifredegistir"));
    connect(m_sifredegistir, &QAction::triggered, this, &anapencere::openPasswordChange);
    buildHelpMenu();
    buildTray();

    central->setFixedSize(px(kWidth), tabsHeight + px(kStripHeight));
    // Fixed to the central widget plus the menu bar's hinted height, so the user cannot resize the
    // window.
    setFixedSize(central->width(), central->height() + menuBar()->sizeHint().height());

    // The update check timer runs from the start, visible or not; its ticks act only when visible.
    m_Timer2 = new QTimer(this);
    m_Timer2->setObjectName(QStringLiteral("Timer2"));
    // Every 3000 ms; onTimer2 acts only while GUNCELKONTROLU is "1", and GUNCELKONTROL sets it to
    // "0", so each check runs once until the flag is set back to "1".
    m_Timer2->setInterval(3000);
    connect(m_Timer2, &QTimer::timeout, this, &anapencere::onTimer2);
    m_Timer2->start();
}

// m_shutDown is set by shutdown, endWithoutQuestion and endFromLoad, which have already dealt with
// the working copies themselves.
anapencere::~anapencere()
{
    // Destroyed without having been closed: the plain working copies still go, unless they hold changes
    // that the data folder is missing.
    if (!m_shutDown && !m_behind)
        m_context.set.deleteWorkingCopies();
}

QString anapencere::AYIRAC() const
{
    return m_AYIRAC->text();
}

QString anapencere::TARIHCI() const
{
    return m_TARIHCI->text();
}

// Keeps the line as read and gives the set its code-page bytes after Scrambler::unscramble.
void anapencere::setOKUNANSIFRE(const QString& line)
{
    m_OKUNANSIFRE = line;
    // A working copy that has to be written anew starts with the set's password line.
    m_context.set.setPasswordLine(Scrambler::unscramble(CodePage::encode(line)));
}

bool anapencere::load()
{
    // Filled before the check, so the strip shows the machine separator even when the check stops
    // the start.
    m_AYIRAC->setText(AmountText::machineSeparator(m_context.rules));

    const RegionalSettings::Check check = RegionalSettings::check(m_context.places, m_context.rules);
    // Any status other than Ok ends the run with exit code 1 after the matching message.
    if (check.status != RegionalSettings::Status::Ok)
        return endFromLoad(RegionalSettings::message(check.status), 1);
    m_TARIHCI->setText(check.TARIHCI);

    // Conversion runs only when the check asks for it, with today's date separator; a failure ends
    // the run with code 1, the set's error appended to the message.
    if (check.needsConversion()) {
        QString error;
        const QChar dateSeparator = RegionalSettings::dateSeparator(m_context.rules, m_context.clock.today());
        if (!RegionalSettings::convert(m_context.set, check, dateSeparator, &error)) {
            return endFromLoad(QStringLiteral("The data files could not be converted to this machine's regional "
                                              "settings. No data file was changed.\n\n") +
                                   error,
                               1);
        }
    }

    // The title also becomes the tray tooltip in placeTrayIcon.
    setWindowTitle(QStringLiteral("KESENOT v") + m_VERSIYON);

    if (!DESIFRELE())
        return false;

    // The tabs read only after DESIFRELE succeeded, because they read the working copies. Any step
    // may end the program, so load returns whether the run is still going.
    GUNAYARLA();
    OKU();
    OKU2();
    OKU3();
    OKU4();
    OKU5();
    return !m_context.hasEnded();
}

// Shows the message, deletes the working copies, sets m_shutDown so shutdown and the destructor do
// nothing more, and ends with the given code; it always returns false, so load can return its
// result directly.
bool anapencere::endFromLoad(const QString& message, int exitCode)
{
    m_context.prompter.message(this, message);
    m_context.set.deleteWorkingCopies();
    m_shutDown = true;
    m_context.endProgram(exitCode);
    return false;
}

void anapencere::showMainWindow()
{
    show();
    activateWindow();
    placeTrayIcon();
    // passwordAccepted is emitted only on the first call; later calls only show and activate the
    // window again.
    if (!m_accepted) {
        m_accepted = true;
        Q_EMIT passwordAccepted();
    }
}

bool anapencere::DESIFRELE()
{
    QString error;
    if (m_context.set.DESIFRELE(&error))
        return true;
    // Without complete working copies the tabs would show less than the data hold, and the next change
    // would be written back over the data: better to stop here.
    return endFromLoad(QStringLiteral("KESENOT could not prepare its working copies of the data files. "
                                      "No data file was changed.\n\n") +
                           error,
                       1);
}

// Every file is checked first so that a removed or externally changed working copy is restored,
// then the set syncs. Each file the sync refused is brought back with a message. A failed write is
// reported only when the folder was not already behind, so repeated failures do not repeat the
// message; the return is the sync's ok().
bool anapencere::SIFRELE()
{
    if (m_context.hasEnded())
        return false;
    // What was removed or changed from outside is brought back before anything goes to the data folder.
    for (DataFile f : DataFileSet::files())
        ensureWorkingCopy(f);
    const DataFileSet::SyncResult result = m_context.set.sync();
    for (const auto& [file, why] : result.refused) {
        bringBack(file, QStringLiteral("The working copy of %1 was not saved into the data folder: %2. ")
                            .arg(DataFileSet::fileName(file), why));
    }
    if (!result.written && !m_behind && !m_context.hasEnded()) {
        m_context.prompter.message(this, QStringLiteral("The last change could not be saved in the data folder %1. "
                                                        "The data files there keep their earlier content. KESENOT "
                                                        "tries again at every change and asks before it ends while "
                                                        "changes are missing there.\n\n")
                                                 .arg(m_context.places.dataFolder()) +
                                             result.error);
    }
    setBehind(!result.written);
    return result.ok();
}

void anapencere::setBehind(bool behind)
{
    // The flag and the red strip label always change together.
    m_behind = behind;
    m_behindMark->setVisible(behind);
}

// These methods forward to the tab that does the work: FARK, GUNAYARLA, OKU and KAYDET to the
// ledger, OKU2 to installments, OKU3 and OKU4 to statements, and OKU5 to cards.
QString anapencere::FARK() const
{
    return m_ledger->FARK();
}

void anapencere::GUNAYARLA()
{
    m_ledger->GUNAYARLA();
}

void anapencere::OKU()
{
    m_ledger->OKU();
}

void anapencere::KAYDET()
{
    m_ledger->KAYDET();
}

void anapencere::OKU2()
{
    m_installments->OKU2();
}

void anapencere::OKU3()
{
    m_statements->OKU3();
}

void anapencere::OKU4()
{
    m_statements->OKU4();
}

void anapencere::OKU5()
{
    m_cards->OKU5();
}

// The message is shown whether or not the restore worked: what is followed by the success
// sentence, or by the failure sentence and the set's error.
void anapencere::bringBack(DataFile file, const QString& what)
{
    QString error;
    const bool back = m_context.set.restoreWorkingCopy(file, &error);
    m_context.prompter.message(
        this, what + (back ? QStringLiteral("It has been brought back from the data folder as it was saved last.")
                           : QStringLiteral("The data folder keeps its last saved content.\n\n") + error));
}

void anapencere::ensureWorkingCopy(DataFile file)
{
    // Nothing is done after the end, or when there is no at-rest copy to restore from.
    if (m_context.hasEnded() || !LineFile::exists(m_context.set.atRestPath(file)))
        return;
    // An existing working copy is restored only when the set reports it changed outside; otherwise
    // it is left as it is.
    if (LineFile::exists(m_context.set.workingPath(file))) {
        if (m_context.set.changedOutside(file)) {
            bringBack(file, QStringLiteral("The working copy of %1 was changed outside KESENOT while it was running; "
                                           "that change was not saved. ")
                                .arg(DataFileSet::fileName(file)));
        }
        return;
    }
    QString error;
    if (m_context.set.restoreWorkingCopy(file, &error)) {
        m_context.prompter.message(this, QStringLiteral("The working copy of %1 was removed while KESENOT was running. "
                                                        "It has been brought back from the data folder as it was "
                                                        "saved last.")
                                             .arg(DataFileSet::fileName(file)));
    } else {
        m_context.prompter.message(this, QStringLiteral("The working copy of %1 was removed while KESENOT was running "
                                                        "and could not be brought back; the data folder keeps its "
                                                        "last saved content.\n\n")
                                                 .arg(DataFileSet::fileName(file)) +
                                             error);
    }
}

// Returns the records without the leading password line; nullopt when the read fails, and an empty
// list for an empty file.
std::optional<QList<QByteArray>> anapencere::recordBytes(DataFile file)
{
    ensureWorkingCopy(file);
    LineFile::ReadResult working = m_context.set.readWorkingCopy(file);
    if (!working.ok())
        return std::nullopt;
    if (!working.lines.isEmpty())
        working.lines.removeFirst(); // the password line
    return working.lines;
}

// Unlike recordBytes, returns the whole working copy as raw bytes, password line included.
std::optional<QByteArray> anapencere::content(DataFile file)
{
    ensureWorkingCopy(file);
    QByteArray bytes;
    if (!LineFile::readRaw(m_context.set.workingPath(file), &bytes).ok())
        return std::nullopt;
    return bytes;
}

// change receives the whole content and the set writes its result; the return is false after the
// end or on failure, with a message only while the run goes on.
bool anapencere::rewriteContent(DataFile file, const std::function<QByteArray(const QByteArray&)>& change)
{
    if (m_context.hasEnded())
        return false;
    ensureWorkingCopy(file);
    QString error;
    const bool ok = m_context.set.rewriteWorkingCopyContent(file, change, &error);
    if (!ok && !m_context.hasEnded()) {
        m_context.prompter.message(this, QStringLiteral("This change could not be saved; the data are shown as they "
                                                        "were saved last.\n\n") +
                                             error);
    }
    return ok;
}

// Decodes the record lines from the code page; rewriteRecords does the reverse, decoding, applying
// change and encoding back, so callers work on text while the file keeps code-page bytes.
std::optional<QStringList> anapencere::records(DataFile file)
{
    const auto bytes = recordBytes(file);
    if (!bytes)
        return std::nullopt;
    return CodePage::decodeLines(*bytes);
}

bool anapencere::rewriteRecordBytes(DataFile file,
                                    const std::function<QList<QByteArray>(const QList<QByteArray>&)>& change)
{
    if (m_context.hasEnded())
        return false;
    ensureWorkingCopy(file);
    QString error;
    const bool ok = m_context.set.rewriteWorkingCopy(file, change, &error);
    if (!ok && !m_context.hasEnded()) {
        m_context.prompter.message(this, QStringLiteral("This change could not be saved; the data are shown as they "
                                                        "were saved last.\n\n") +
                                             error);
    }
    return ok;
}

bool anapencere::rewriteRecords(DataFile file, const std::function<QStringList(const QStringList&)>& change)
{
    return rewriteRecordBytes(file, [&](const QList<QByteArray>& lines) {
        return CodePage::encodeLines(change(CodePage::decodeLines(lines)));
    });
}

// Returns true when the program ends or had already ended, and false when the user declines. While
// behind, one more SIFRELE runs, and the question is asked only if the folder is still behind.
// Ending removes the working copies and the message file, hides the tray icon and the window, and
// ends with code 0.
bool anapencere::shutdown()
{
    if (m_shutDown)
        return true;
    if (m_behind && !m_context.hasEnded()) {
        SIFRELE(); // one more try before the question
        if (m_behind &&
            !m_context.prompter.question(
                this,
                QStringLiteral("Some changes could not be saved in the data folder %1. If KESENOT ends now, they "
                               "are lost.\n\nEnd KESENOT anyway?")
                    .arg(m_context.places.dataFolder()),
                QStringLiteral("KESENOT")))
            return false;
    }
    m_shutDown = true;
    m_context.set.deleteWorkingCopies();
    QFile::remove(MESAJGONDER::messagePath(m_context));
    if (m_tray)
        m_tray->hide();
    hide();
    m_context.endProgram(0);
    return true;
}

// Asks no question, but tries one more save while behind; the working copies are kept only while
// the folder stays behind, and the return tells the caller so. It returns false when the window
// was already shut down.
bool anapencere::endWithoutQuestion()
{
    if (m_shutDown)
        return false;
    if (m_behind && !m_context.hasEnded())
        SIFRELE();
    m_shutDown = true;
    const bool keep = m_behind;
    if (!keep)
        m_context.set.deleteWorkingCopies();
    QFile::remove(MESAJGONDER::messagePath(m_context));
    m_context.endProgram(0);
    return keep;
}

// A refused shutdown ignores the event, so the window stays open.
void anapencere::closeEvent(QCloseEvent* event)
{
    if (shutdown())
        event->accept();
    else
        event->ignore();
}

void anapencere::onTimer2()
{
    if (isVisible() && m_GUNCELKONTROLU == QLatin1String("1"))
        GUNCELKONTROL();
}

void anapencere::GUNCELKONTROL()
{
    // Done from the moment it starts: ticks during its message or window must not start another.
    m_GUNCELKONTROLU = QStringLiteral("0");
    if (!m_context.network)
        return;
    // The callback returns without acting when the body holds no version, the version is not newer
    // than m_VERSIYON, the run has ended, or an update window is open.
    m_context.network->fetch(m_context.online.versionFile(), 10000, this, [this](const QByteArray& body) {
        const auto published = OnlineText::publishedVersion(CodePage::decode(body));
        // One update window at a time: the user may have opened it from the Help menu meanwhile.
        if (!published || !OnlineText::isNewer(*published, m_VERSIYON) || m_context.hasEnded() || m_updateWindowOpen)
            return;
        m_context.prompter.message(
            this, QStringLiteral("New version of the program has been found. Update module will be run.."));
        openUpdateWindow();
    });
}

// The flag keeps the timer's callback from opening a second window while this modal one runs; it
// is cleared when exec returns.
void anapencere::openUpdateWindow()
{
    if (m_updateWindowOpen)
        return;
    m_updateWindowOpen = true;
    YENISURUM window(m_context, *this, this);
    window.exec();
    m_updateWindowOpen = false;
}

void anapencere::openMessageWindow()
{
    MESAJGONDER window(m_context, this);
    window.exec();
}

void anapencere::openAbout()
{
    MHAKKINDA window(m_context, this);
    window.exec();
}

void anapencere::openInstructions()
{
    KULLANMA window(this);
    window.exec();
}

void anapencere::buildHelpMenu()
{
    QMenu* yardim = menuBar()->addMenu(QStringLiteral("Help"));
    yardim->setObjectName(QStringLiteral("yardim"));
    // Each entry adds an action with its object name and connects it to the given open method.
    const auto entry = [&](const char* name, const char* caption, void (anapencere::*open)()) {
        QAction* a = yardim->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, open);
    };
    entry("yeni", "Check Update", &anapencere::openUpdateWindow);
    yardim->addSeparator()->setObjectName(QStringLiteral("N"));
    entry("gonder", "Send a message to Mr.Velvan", &anapencere::openMessageWindow);
    entry("klavuz", "Instructions For Use", &anapencere::openInstructions);
    yardim->addSeparator()->setObjectName(QStringLiteral("B"));
    entry("hakkinda", "About", &anapencere::openAbout);
}

void anapencere::buildTray()
{
    m_popmenu = new QMenu(QStringLiteral("&Popup"), this);
    m_popmenu->setObjectName(QStringLiteral("popmenu"));
    QAction* show = m_popmenu->addAction(QStringLiteral("&Show"));
    show->setObjectName(QStringLiteral("popgöster"));
    connect(show, &QAction::triggered, this, &anapencere::popgosterClick);
    QAction* exit = m_popmenu->addAction(QStringLiteral("&Exit"));
    exit->setObjectName(QStringLiteral("popçıkış"));
    connect(exit, &QAction::triggered, this, &anapencere::shutdown);

    // The popup menu exists even without a system tray; m_tray then stays null, and every use of
    // it checks for that.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(Logo::icon(), this);
    connect(m_tray, &QSystemTrayIcon::activated, this, &anapencere::onTrayActivated);
}

void anapencere::onTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    // A double-click restores the window, as Show does.
    if (reason == QSystemTrayIcon::DoubleClick)
        popgosterClick();
    // The popup only while the window itself is out of sight; a visible window has its own menus.
    else if (reason == QSystemTrayIcon::Context && !isVisible())
        m_popmenu->popup(QCursor::pos());
}

void anapencere::placeTrayIcon()
{
    if (!m_tray)
        return;
    m_tray->setToolTip(windowTitle());
    m_tray->show();
}

// Clears only the minimised bit, so a maximised state survives; the tray icon is hidden while the
// window is visible.
void anapencere::popgosterClick()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    if (m_tray)
        m_tray->hide();
    show();
    activateWindow();
}

void anapencere::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimised, the window stays an ordinary minimised window; the tray icon is there to bring it back.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        placeTrayIcon();
}

void anapencere::connectReports()
{
    // Finds each report button by object name inside its tab and connects it to a lambda that
    // opens that report modally.
    const auto onClick = [this](const QWidget* tab, const char* button, auto open) {
        connect(tab->findChild<QPushButton*>(QString::fromLatin1(button)), &QPushButton::clicked, this, open);
    };
    onClick(m_ledger, "Command10", [this] {
        YAZDIR window(m_context, *m_ledger, this);
        window.exec();
    });
    onClick(m_ledger, "Command9", [this] {
        // The chart gets the ledger records, or an empty list if they cannot be read, and the year
        // of the ledger's selected date.
        GRAFIK1 window(m_context, recordBytes(DataFile::DATA).value_or(QList<QByteArray>()),
                       m_ledger->selectedDate().year(), this);
        window.exec();
    });
    onClick(m_ledger, "Command14", [this] {
        GRAFIK2 window(m_context, *m_ledger, this);
        window.exec();
    });
    onClick(m_installments, "Command11", [this] {
        YAZDIR2 window(m_context, *m_installments, this);
        window.exec();
    });
    onClick(m_installments, "Command15", [this] {
        GRAFIK3 window(m_context, *m_installments, this);
        window.exec();
    });
    onClick(m_statements, "Command12", [this] {
        YAZDIR3 window(m_context, *m_statements, this);
        window.exec();
    });
    onClick(m_cards, "Command13", [this] {
        YAZDIR4 window(m_context, *m_cards, this);
        window.exec();
    });
}

void anapencere::openPasswordChange()
{
    SIFREDEGISTIR window(m_context, *this, this);
    window.exec();
}
