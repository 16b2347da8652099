/*
 * Builds and runs the main window: four tab pages with their models, a read-only strip showing the
 * separator and date order, and a red mark for changes the data folder lacks. It also adds the
 * File, password and Help menus and a tray icon. The constructor only lays these out. load must
 * run next: it mends and checks the regional settings, converts the files, makes the working
 * copies and fills the models, and it ends the program on any failure. shutdown and
 * endWithoutQuestion both end the working set's run and the session and set m_shutDown, so the
 * destructor ends the run only when neither has run. An update timer ticks from construction but
 * acts only while the window is visible.
 */
#include "MainWindow.h"

#include "app/RegionalSettings.h"
#include "cards/CardModel.h"
#include "cards/CardTab.h"
#include "common/AmountText.h"
#include "common/BusyCursor.h"
#include "common/ColumnList.h"
#include "common/Logo.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/Version.h"
#include "exchange/CsvWriter.h"
#include "exchange/ExportWindow.h"
#include "exchange/ImportWindow.h"
#include "installments/InstallmentModel.h"
#include "installments/InstallmentTab.h"
#include "ledger/LedgerModel.h"
#include "ledger/LedgerTab.h"
#include "online/AboutDialog.h"
#include "online/InstructionsDialog.h"
#include "online/MessageDialog.h"
#include "online/OnlineText.h"
#include "online/UpdateDialog.h"
#include "platform/CodePage.h"
#include "protection/PasswordChangeDialog.h"
#include "protection/ProtectionCommands.h"
#include "reports/CardPrintPreview.h"
#include "reports/FindWindow.h"
#include "reports/InstallmentChart.h"
#include "reports/InstallmentPrintPreview.h"
#include "reports/LedgerMonthChart.h"
#include "reports/LedgerPrintPreview.h"
#include "reports/LedgerYearChart.h"
#include "reports/StatementPrintPreview.h"
#include "reports/YearSummaryWindow.h"
#include "statements/StatementModel.h"
#include "statements/StatementTab.h"
#include "store/Scrambler.h"
#include "store/WorkingSet.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

using Twips::px;

namespace {

// The tab pages hold controls down to 10650 twips; the strip under the tabs holds AYIRAÇ and TARIHCI.
constexpr int kWidth = 13275;
// Sizes are in twips and px turns them into pixels. The tab widget is its bar plus kPageHeight,
// and the strip of kStripHeight lies under it.
constexpr int kPageHeight = 10680;
constexpr int kStripHeight = 300;

// The scroll area of the contents, which can keep a row below them free.
class ContentsArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    // A bottom viewport margin leaves a row under the scrolled contents where the behind mark can
    // stand without covering them.
    void keepBottom(int height) { setViewportMargins(0, 0, 0, height); }
};

} // namespace

MainWindow::MainWindow(Session& session, WorkingSet& workingSet, const OnlineSettings& online, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_workingSet(workingSet), m_online(online)
{
    setObjectName(QStringLiteral("anapencere"));
    setWindowIcon(Logo::icon());

    // The contents keep their drawn size; a screen smaller than that scrolls them.
    auto* central = new QWidget;
    // The scroll area takes central as its widget, so the window's contents scroll inside it.
    m_scroll = new ContentsArea(this);
    m_scroll->setObjectName(QStringLiteral("contents"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(central);
    setCentralWidget(m_scroll);

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // "&&" shows as a single & in a tab caption. The four pages are filled by the tabs created
    // below, in this order.
    for (const char* caption : {"MONEY IN && OUT", "INSTALLMENT SHOPPING", "EXTRACT RECORDS", "CARD INFORMATIONS"}) {
        auto* page = new QWidget;
        m_tabs->addTab(page, QString::fromLatin1(caption));
    }
    // The tab bar's own height is added to the fixed page height, so the pages keep their drawn
    // size whatever bar height the style gives.
    const int tabBarHeight = m_tabs->tabBar()->sizeHint().height();
    const int tabsHeight = tabBarHeight + px(kPageHeight);
    m_tabs->setGeometry(0, 0, px(kWidth), tabsHeight);

    // The models are parented to the window, and each tab is parented to its page. The first three
    // tabs share m_state, which load fills with the separator and date order.
    m_ledgerModel = new LedgerModel(workingSet, session.rules(), this);
    m_ledger = new LedgerTab(session, *m_ledgerModel, m_state, m_tabs->widget(0));
    m_installmentModel = new InstallmentModel(workingSet, session.rules(), session.clock(), this);
    m_installments = new InstallmentTab(session, *m_installmentModel, m_state, m_tabs->widget(1));
    m_statementModel = new StatementModel(workingSet, session.rules(), this);
    m_statements = new StatementTab(session, *m_statementModel, m_state, m_tabs->widget(2));
    m_cardModel = new CardModel(workingSet, this);
    m_cards = new CardTab(session, *m_cardModel, m_tabs->widget(3));
    connectReports();
    // A tab asking to end goes through shutdown, with its question about unsaved changes, just as
    // Exit does.
    connect(m_statements, &StatementTab::endRequested, this, &MainWindow::shutdown);

    // AYIRAÇ is shown read-only: it is what the machine uses, not something to edit.
    m_separatorBox = new QLineEdit(central);
    m_separatorBox->setObjectName(QStringLiteral("AYIRAÇ"));
    m_separatorBox->setReadOnly(true);
    m_separatorBox->setFrame(false);
    // One pixel under the tabs. The two boxes stand side by side, 375 and 495 twips wide.
    m_separatorBox->setGeometry(0, tabsHeight + 1, px(375), px(285));

    m_dateOrderBox = new QLineEdit(central);
    m_dateOrderBox->setObjectName(QStringLiteral("TARIHCI"));
    m_dateOrderBox->setReadOnly(true);
    m_dateOrderBox->setFrame(false);
    m_dateOrderBox->setGeometry(px(375), tabsHeight + 1, px(495), px(285));

    // Shown while the data folder is missing changes, so a failed save can never pass for a saved one. It
    // stands at the bottom of the visible part, so scrolled contents never hide it.
    m_behindMark = new QLabel(QStringLiteral("Changes are NOT saved in the data folder. KESENOT tries again at "
                                             "every change."),
                              m_scroll);
    m_behindMark->setObjectName(QStringLiteral("dataFolderBehind"));
    m_behindMark->setStyleSheet(QStringLiteral("color: white; background: #b00000; font-weight: bold;"));
    m_behindMark->setAlignment(Qt::AlignCenter);
    m_behindMark->hide();
    // The filter lets eventFilter place the mark again on every resize of the scroll area.
    m_scroll->installEventFilter(this);
    // behindChanged drives showBehind. Problems the working set reports are shown in a message box
    // over this window.
    connect(&m_workingSet, &WorkingSet::behindChanged, this, &MainWindow::showBehind);
    connect(&m_workingSet, &WorkingSet::problem, this,
            [this](const QString& message) { m_session.prompter().message(this, message); });

    m_fileMenu = menuBar()->addMenu(QStringLiteral("File"));
    m_fileMenu->setObjectName(QStringLiteral("dosya"));
    m_findAction = m_fileMenu->addAction(QStringLiteral("Find..."));
    m_findAction->setObjectName(QStringLiteral("findRecords"));
    m_findAction->setShortcut(QKeySequence::Find);
    connect(m_findAction, &QAction::triggered, this, &MainWindow::openFind);
    m_yearSummaryAction = m_fileMenu->addAction(QStringLiteral("Year Summary..."));
    m_yearSummaryAction->setObjectName(QStringLiteral("yearSummary"));
    connect(m_yearSummaryAction, &QAction::triggered, this, &MainWindow::openYearSummary);
    m_fileMenu->addSeparator();
    auto* commands = new ProtectionCommands(session, workingSet, *this, this);
    connect(commands, &ProtectionCommands::endRequested, this, &MainWindow::shutdown);
    // entry adds one File item that runs a ProtectionCommands slot. commands is parented to the
    // window, so it lives as long as the menu does.
    const auto entry = [&](const char* name, const char* caption, void (ProtectionCommands::*run)()) {
        QAction* a = m_fileMenu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, commands, run);
    };
    entry("encryptDataFiles", "Encrypt Data Files...", &ProtectionCommands::encrypt);
    entry("removeEncryption", "Remove Encryption...", &ProtectionCommands::removeEncryption);
    m_fileMenu->addSeparator();
    entry("restoreBackup", "Restore a Backup...", &ProtectionCommands::restoreBackup);
    m_fileMenu->addSeparator();
    QAction* exportAction = m_fileMenu->addAction(QStringLiteral("Export..."));
    exportAction->setObjectName(QStringLiteral("exportData"));
    connect(exportAction, &QAction::triggered, this, &MainWindow::openExport);
    QAction* importAction = m_fileMenu->addAction(QStringLiteral("Import..."));
    importAction->setObjectName(QStringLiteral("importStatement"));
    connect(importAction, &QAction::triggered, this, &MainWindow::openImport);
    m_fileMenu->addSeparator();
    m_exitAction = m_fileMenu->addAction(QStringLiteral("Exit"));
    m_exitAction->setObjectName(QStringLiteral("cikis"));
    m_exitAction->setShortcut(QKeySequence::Quit);
    connect(m_exitAction, &QAction::triggered, this, &MainWindow::shutdown);

    // An action directly on the menu bar, not a menu.
    m_passwordChangeAction = menuBar()->addAction(QStringLiteral("Change Data Files Password"));
    m_passwordChangeAction->setObjectName(QStringLiteral("sifredegistir"));
    connect(m_passwordChangeAction, &QAction::triggered, this, &MainWindow::openPasswordChange);
    buildHelpMenu();
    buildTray();

    // central is fixed at the drawn size. Adding the menu bar's height to it gives the window size
    // that shows everything without scroll bars.
    central->setFixedSize(px(kWidth), tabsHeight + px(kStripHeight));
    m_contentSize = QSize(central->width(), central->height() + menuBar()->sizeHint().height());
    // Never larger than the contents (with room for the scroll bars when a side is short).
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The scroll bar width is allowed on both sides for the case where one side is short and the
    // other needs a bar.
    setMaximumSize(m_contentSize + QSize(bar, bar));
    setMinimumSize(320, 240);
    // Only the first size; fitToScreen sets the real one when the window is shown.
    resize(m_contentSize);

    // The update check timer runs from the start, visible or not; its ticks act only when visible.
    m_updateTimer = new QTimer(this);
    m_updateTimer->setObjectName(QStringLiteral("Timer2"));
    // Every 3000 ms. onUpdateTimer checks only while the window is visible and updateCheckDue is
    // set, and checkForUpdate clears that flag.
    m_updateTimer->setInterval(3000);
    connect(m_updateTimer, &QTimer::timeout, this, &MainWindow::onUpdateTimer);
    m_updateTimer->start();
}

MainWindow::~MainWindow()
{
    // Destroyed without having been closed: the plain working copies still go, and changes the data folder is
    // missing are kept aside first.
    if (!m_shutDown)
        m_workingSet.endRun();
}

QString MainWindow::passwordLine() const
{
    // The working set's password line passed through Scrambler::scramble and decoded from the code
    // page into text.
    return CodePage::decode(Scrambler::scramble(m_workingSet.passwordLine()));
}

bool MainWindow::load()
{
    // The separator box shows the machine's separator, not the stored one.
    m_state.separator = AmountText::machineSeparator(m_session.rules());
    m_separatorBox->setText(m_state.separator);

    QString told;
    QString mendError;
    // First AYIRAC.MDF is brought into line with the rules sealed in an encrypted set. told holds
    // a note for the user when that happened.
    if (!RegionalConversion::mendFromSealedRules(m_workingSet.form(), &told, &mendError))
        return endFromLoad(QStringLiteral("AYIRAC.MDF does not match the regional settings sealed in the encrypted "
                                          "data files, and it could not be written again. No data file was "
                                          "changed.\n\n") +
                               mendError,
                           1);
    if (!told.isEmpty())
        m_session.prompter().message(this, told);
    // This reads the settings file as mended above, so it has to come after the mend.
    const RegionalConversion::Check check = RegionalConversion::check(m_session.places(), m_session.rules());
    if (check.status != RegionalConversion::Status::Ok)
        return endFromLoad(RegionalSettings::message(check.status), 1);
    m_state.dateOrder = check.dateOrder;
    m_dateOrderBox->setText(m_state.dateOrder);

    // One date separator, taken from the machine's rules and today's date, is used for every
    // conversion below.
    const QChar dateSeparator = RegionalConversion::dateSeparator(m_session.rules(), m_session.clock().today());
    // convert ends the program through endFromLoad on failure and then returns false, so the
    // callers only need to return false.
    const auto convert = [&](const RegionalConversion::Check& from) {
        QString error;
        if (m_workingSet.convertToMachineRules(from, dateSeparator, &error))
            return true;
        return endFromLoad(QStringLiteral("The data files could not be converted to this machine's regional "
                                          "settings. No data file was changed.\n\n") +
                               error,
                           1);
    };
    // The conversion comes before makeWorkingCopies, so the copies are made from the converted
    // files.
    if (check.needsConversion() && !convert(check))
        return false;

    // The title is set only here, and showBehind uses an empty title to tell that load has not run
    // yet.
    setWindowTitle(caption());

    QString error;
    if (!m_workingSet.makeWorkingCopies(&error)) {
        // Without complete working copies the tabs would show less than the data hold, and the next change
        // would be written back over the data: better to stop here.
        return endFromLoad(QStringLiteral("KESENOT could not prepare its working copies of the data files. "
                                          "No data file was changed.\n\n") +
                               error,
                           1);
    }

    // Files carried without their AYIRAC.MDF: their amounts would not read, and every total would leave
    // them out.
    if (const auto found = RegionalConversion::carriedSeparator(m_workingSet.copies(), m_state.separator)) {
        // Declining deletes the working copies and ends with exit code 0, without a message.
        if (!m_session.prompter().question(this, RegionalSettings::carriedQuestion(*found, m_state.separator))) {
            m_workingSet.deleteWorkingCopies();
            m_shutDown = true;
            m_session.endProgram(0);
            return false;
        }
        // The second conversion starts from the first check, but with the separator found in the
        // files and the order text that AYIRAC.MDF gives.
        RegionalConversion::Check carried = check;
        carried.storedSeparator = *found;
        carried.storedOrder = check.orderText; // the dates are as AYIRAC.MDF says
        if (!convert(carried))
            return false;
    }

    // The models are filled only after every check and conversion. The ledger is reloaded through
    // its tab.
    m_ledger->reload();
    m_installmentModel->reload();
    m_statementModel->reload();
    m_cardModel->reload();
    // False when something during the reloads ended the session.
    return !m_session.hasEnded();
}

bool MainWindow::endFromLoad(const QString& message, int exitCode)
{
    m_session.prompter().message(this, message);
    m_workingSet.deleteWorkingCopies();
    m_shutDown = true;
    m_session.endProgram(exitCode);
    return false;
}

QString MainWindow::caption() const
{
    const QString caption = QStringLiteral("KESENOT v" KESENOT_VERSION);
    // For example, "KESENOT v" and the version, followed by " - NOT SAVED" while changes are
    // behind.
    return m_workingSet.isBehind() ? caption + QStringLiteral(" - NOT SAVED") : caption;
}

void MainWindow::showBehind(bool behind)
{
    // raise keeps the mark above the viewport, which shares its parent.
    m_behindMark->setVisible(behind);
    m_behindMark->raise();
    placeBehindMark();
    // The caption only once the Load has set it: a hidden window has none to mark.
    if (!windowTitle().isEmpty())
        setWindowTitle(caption());
    if (m_tray)
        m_tray->setToolTip(caption());
}

void MainWindow::fitToScreen()
{
    // Falls back to the primary screen before the window has a screen of its own; with no screen
    // at all nothing changes.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The real frame size is learnt only once the window is shown and framed. Until then 8 by 40
    // pixels is assumed.
    if (isVisible() && frameGeometry().size() != size())
        m_frame = frameGeometry().size() - size();
    const QSize frame = m_frame.isValid() ? m_frame : QSize(8, 40);
    const QSize room = area.size() - frame;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Example: contents 900x700, room 1000x600, bar 16. The height is short, so the width becomes
    // min(916, 1000) = 916. The width is not short, so the result is 916x600.
    QSize fitted = m_contentSize.boundedTo(room);
    // A short side needs a scroll bar across the other one.
    if (fitted.height() < m_contentSize.height())
        fitted.setWidth(qMin(m_contentSize.width() + bar, room.width()));
    if (fitted.width() < m_contentSize.width())
        fitted.setHeight(qMin(m_contentSize.height() + bar, room.height()));
    resize(fitted);
    const QSize outer = fitted + frame;
    // Centred in the available area, frame included.
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The window manager's frame is known once it has framed the window: fit again with the real one.
    if (isVisible() && frameGeometry().size() != size() && frameGeometry().size() - size() != m_frame)
        fitToScreen();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the scroll area move the mark; every event is passed on.
    if (watched == m_scroll && event->type() == QEvent::Resize)
        placeBehindMark();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::placeBehindMark()
{
    // With all the contents in sight the line stands in the bottom strip, beside AYIRAÇ and TARIHCI. With them
    // cut it gets a row of its own under them, across the width, so it covers no row of a tab.
    const int h = px(kStripHeight) - 2;
    // cut means the viewport is shorter than the contents.
    const bool cut = m_scroll->height() < m_scroll->widget()->height();
    // The bottom row is kept only while the contents are cut and the mark shows, so a hidden mark
    // takes no room.
    static_cast<ContentsArea*>(m_scroll)->keepBottom(cut && m_behindMark->isVisibleTo(this) ? h + 1 : 0);
    // Uncut, the mark starts 1000 twips in, past the two boxes, which together are 870 twips wide.
    const int left = cut ? 0 : px(1000);
    // One pixel above the scroll area's bottom edge, across the viewport less the left offset.
    m_behindMark->setGeometry(left, m_scroll->height() - h - 1, m_scroll->viewport()->width() - left, h);
}

void MainWindow::showMainWindow()
{
    fitToScreen();
    show();
    activateWindow();
    placeTrayIcon();
    // passwordAccepted goes out only the first time the window is shown.
    if (!m_accepted) {
        m_accepted = true;
        Q_EMIT passwordAccepted();
    }
}

bool MainWindow::shutdown()
{
    if (m_shutDown)
        return true;
    // Saving is tried again and the user asked only when changes are behind and the session has
    // not already ended.
    if (m_workingSet.isBehind() && !m_session.hasEnded()) {
        m_workingSet.save(); // one more try before the question
        // Where the working set keeps the unsaved changes aside; empty means they would be lost.
        const QString kept = m_workingSet.keptFolder();
        if (m_workingSet.isBehind() &&
            !m_session.prompter().question(
                this,
                QStringLiteral("Some changes could not be saved in the data folder %1. ")
                        .arg(m_session.places().dataFolder()) +
                    (kept.isEmpty() ? QStringLiteral("If KESENOT ends now, they are lost.")
                                    : QStringLiteral("If KESENOT ends now, they stay kept in %1, and the next start "
                                                     "offers to put them in place.")
                                          .arg(kept)) +
                    QStringLiteral("\n\nEnd KESENOT anyway?"),
                QStringLiteral("KESENOT")))
            return false;
    }
    // Set before endRun, so that neither the destructor nor a second call ends the run again.
    m_shutDown = true;
    m_workingSet.endRun();
    // The message file is removed on every ending.
    QFile::remove(MessageDialog::messagePath(m_session.places()));
    if (m_tray)
        m_tray->hide();
    hide();
    m_session.endProgram(0);
    return true;
}

// An ending with no question: one more save, then the run ends. It returns whether changes were
// still behind, and false when the window was already shut down.
bool MainWindow::endWithoutQuestion()
{
    if (m_shutDown)
        return false;
    if (m_workingSet.isBehind() && !m_session.hasEnded())
        m_workingSet.save();
    m_shutDown = true;
    // Taken after the last save and before the run ends.
    const bool keep = m_workingSet.isBehind();
    m_workingSet.endRun();
    QFile::remove(MessageDialog::messagePath(m_session.places()));
    m_session.endProgram(0);
    return keep;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A declined shutdown keeps the window open by ignoring the close.
    if (shutdown())
        event->accept();
    else
        event->ignore();
}

void MainWindow::onUpdateTimer()
{
    // Ticks while the window is hidden, or after the check has started, do nothing.
    if (isVisible() && m_state.updateCheckDue)
        checkForUpdate();
}

void MainWindow::checkForUpdate()
{
    // Done from the moment it starts: ticks during its message or window must not start another.
    m_state.updateCheckDue = false;
    // The answer is handled in the callback, which is tied to this window.
    m_session.network().fetch(m_online.versionFile(), 10000, this, [this](const QByteArray& body) {
        const auto published = OnlineText::publishedVersion(CodePage::decode(body));
        // newer is false when no version could be read from the fetched file.
        const bool newer = published && OnlineText::isNewer(*published, QStringLiteral(KESENOT_VERSION));
        // The signal goes out whether or not a window follows.
        Q_EMIT updateCheckAnswered(newer);
        // One update window at a time: the user may have opened it from the Help menu meanwhile.
        if (!newer || m_session.hasEnded() || m_updateWindowOpen)
            return;
        m_session.prompter().message(
            this, QStringLiteral("New version of the program has been found. Update module will be run.."));
        openUpdateWindow();
    });
}

void MainWindow::openUpdateWindow()
{
    // The flag stops a second window while exec runs, whether it was opened from the menu or by a
    // check.
    if (m_updateWindowOpen)
        return;
    m_updateWindowOpen = true;
    UpdateDialog window(m_session, m_online, this);
    // The update window can end the program, and it does so through shutdown.
    connect(&window, &UpdateDialog::endRequested, this, &MainWindow::shutdown);
    window.exec();
    // Cleared once the modal window has closed.
    m_updateWindowOpen = false;
}

void MainWindow::openMessageWindow()
{
    MessageDialog window(m_session, m_online, this);
    window.exec();
}

void MainWindow::openAbout()
{
    AboutDialog window(m_session, m_online, this);
    window.exec();
}

void MainWindow::openInstructions()
{
    InstructionsDialog window(this);
    window.exec();
}

void MainWindow::buildHelpMenu()
{
    QMenu* yardim = menuBar()->addMenu(QStringLiteral("Help"));
    yardim->setObjectName(QStringLiteral("yardim"));
    // Each Help item opens its modal window through a MainWindow slot.
    const auto entry = [&](const char* name, const char* caption, void (MainWindow::*open)()) {
        QAction* a = yardim->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, open);
    };
    entry("yeni", "Check Update", &MainWindow::openUpdateWindow);
    yardim->addSeparator()->setObjectName(QStringLiteral("N"));
    entry("gonder", "Send a message to Mr.Velvan", &MainWindow::openMessageWindow);
    entry("klavuz", "Instructions For Use", &MainWindow::openInstructions);
    yardim->addSeparator()->setObjectName(QStringLiteral("B"));
    entry("hakkinda", "About", &MainWindow::openAbout);
}

void MainWindow::buildTray()
{
    // The tray menu's Show brings the window back; its Exit goes through shutdown, with the same
    // question.
    m_trayMenu = new QMenu(QStringLiteral("&Popup"), this);
    m_trayMenu->setObjectName(QStringLiteral("popmenu"));
    QAction* show = m_trayMenu->addAction(QStringLiteral("&Show"));
    show->setObjectName(QStringLiteral("popgöster"));
    connect(show, &QAction::triggered, this, &MainWindow::showFromTray);
    QAction* exit = m_trayMenu->addAction(QStringLiteral("&Exit"));
    exit->setObjectName(QStringLiteral("popçıkış"));
    connect(exit, &QAction::triggered, this, &MainWindow::shutdown);

    // Made always, so its tip follows the window's state; shown only where a desktop has a tray.
    m_tray = new QSystemTrayIcon(Logo::icon(), this);
    // The icon is not shown here; placeTrayIcon shows it.
    connect(m_tray, &QSystemTrayIcon::activated, this, &MainWindow::onTrayActivated);
}

void MainWindow::onTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    // A double click brings the window back from any state.
    if (reason == QSystemTrayIcon::DoubleClick)
        showFromTray();
    // The popup only while the window itself is out of sight; a visible window has its own menus.
    else if (reason == QSystemTrayIcon::Context && !isVisible())
        m_trayMenu->popup(QCursor::pos());
}

void MainWindow::placeTrayIcon()
{
    if (!m_tray)
        return;
    m_tray->setToolTip(caption());
    // The tip is set either way; the icon shows only where a system tray exists.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_tray->show();
}

void MainWindow::showFromTray()
{
    // Clears only the minimised bit and keeps the other state bits.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    if (m_tray)
        m_tray->hide();
    show();
    activateWindow();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimised, the window stays an ordinary minimised window; the tray icon is there to bring it back.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        placeTrayIcon();
}

void MainWindow::connectReports()
{
    // Each report is a modal window built from the model's data at the moment it is asked for.
    connect(m_ledger, &LedgerTab::printRequested, this, [this] {
        LedgerPrintPreview window(m_session, m_ledgerModel->view(), this);
        window.exec();
    });
    connect(m_ledger, &LedgerTab::yearChartRequested, this, [this] {
        LedgerYearChart window(m_session, m_ledgerModel->year(), m_ledgerModel->yearSums(), this);
        window.exec();
    });
    connect(m_ledger, &LedgerTab::monthChartRequested, this, [this] {
        LedgerMonthChart window(m_session, m_ledgerModel->view(), this);
        window.exec();
    });
    connect(m_installments, &InstallmentTab::printRequested, this, [this] {
        InstallmentPrintPreview window(m_session, m_installmentModel->table(), this);
        window.exec();
    });
    connect(m_installments, &InstallmentTab::chartRequested, this, [this] {
        // The chart and the tab show the purchases as of today, as after every chart of the months ahead; what the
        // model already holds as of today is neither read nor computed again.
        m_installmentModel->bringUpToToday();
        InstallmentChart window(m_session, m_installmentModel->records(), this);
        window.exec();
    });
    connect(m_statements, &StatementTab::printRequested, this, [this] {
        // The statement preview gets both sides, to pay and paid.
        StatementPrintPreview window(m_session, m_statementModel->toPay(), m_statementModel->paid(), this);
        window.exec();
    });
    connect(m_cards, &CardTab::printRequested, this, [this] {
        // The card preview prints the card the tab is showing.
        CardPrintPreview window(m_session, m_cards->shownCard(), this);
        window.exec();
    });
}

void MainWindow::openExport()
{
    ExportWindow window(m_session, m_workingSet, this);
    window.exec();
}

void MainWindow::openFind()
{
    // Built inside the block, so the busy cursor is gone before the window opens.
    std::optional<FindIndex> index;
    {
        // Every month of the ledger is read once here: a moment on a set of many years.
        BusyCursor busy;
        index = FindIndex::build(m_workingSet, m_session.rules(), *m_installmentModel, *m_statementModel, *m_cardModel);
    }
    // The index is moved into the window. recordChosen brings the chosen record into view through
    // showFoundRecord.
    FindWindow window(m_session, std::move(*index), this);
    connect(&window, &FindWindow::recordChosen, this, &MainWindow::showFoundRecord);
    window.exec();
}

void MainWindow::openYearSummary()
{
    // The window gets the year of the ledger's selected date, a function that computes any year's
    // summary when asked, and a CSV writer whose delimiter follows the decimal separator.
    YearSummaryWindow window(
        m_session, m_ledger->selectedDate().year(),
        [this](int year) {
            return YearSummary::compute(m_workingSet, m_session.rules(), year, m_installmentModel->records());
        },
        [this](const QString& path, const QStringList& header, const QList<QStringList>& rows, QString* error) {
            return CsvWriter::writeTable(path, header, rows,
                                         CsvWriter::delimiterFor(m_session.rules().decimalSeparator()), error);
        },
        this);
    window.exec();
}

void MainWindow::showFoundRecord(const FoundRecord& record)
{
    // Each place switches to its tab (0 ledger, 1 installments, 2 statements, 3 cards) and then
    // selects the record there.
    switch (record.place) {
    case FoundPlace::LedgerIncoming:
    case FoundPlace::LedgerOutgoing:
        m_tabs->setCurrentIndex(0);
        m_ledger->showDay(record.date,
                          record.place == FoundPlace::LedgerIncoming ? LedgerSide::Incoming : LedgerSide::Outgoing);
        break;
    case FoundPlace::Installment:
        m_tabs->setCurrentIndex(1);
        m_installments->selectRow(record.row);
        break;
    case FoundPlace::StatementToPay:
    case FoundPlace::StatementPaid:
        m_tabs->setCurrentIndex(2);
        m_statements->selectRow(record.place == FoundPlace::StatementToPay ? StatementModel::Side::ToPay
                                                                           : StatementModel::Side::Paid,
                                record.row);
        // For a statement, the description list of that side takes the focus as well.
        m_statements
            ->descriptionList(record.place == FoundPlace::StatementToPay ? StatementModel::Side::ToPay
                                                                         : StatementModel::Side::Paid)
            ->setFocus();
        break;
    case FoundPlace::Card:
        m_tabs->setCurrentIndex(3);
        m_cards->selectRow(record.row);
        break;
    }
}

void MainWindow::openPasswordChange()
{
    // The dialog gets the window itself as well as its parent.
    PasswordChangeDialog window(m_session, m_workingSet, *this, this);
    window.exec();
}

void MainWindow::openImport()
{
    ImportWindow window(m_session, m_workingSet, this);
    // Only an accepted import reloads anything, and only the ledger and statement models are
    // reloaded.
    if (window.exec() != QDialog::Accepted)
        return;
    m_ledgerModel->reload();
    m_statementModel->reload();
}
