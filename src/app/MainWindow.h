#pragma once

#include "common/MainState.h"
#include "online/OnlineSettings.h"
#include "protection/PasswordHolder.h"

#include <QMainWindow>
#include <QSystemTrayIcon>

struct FoundRecord;
class CardModel;
class CardTab;
class InstallmentModel;
class InstallmentTab;
class LedgerModel;
class LedgerTab;
class Session;
class StatementModel;
class StatementTab;
class WorkingSet;
class QAction;
class QLabel;
class QScrollArea;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTimer;

// The main window: the frame of the four tabs, the menus, the tray icon and the update timer. Created hidden by
// the password window, whose first use of it runs the Load: regional settings, conversion, the working copies
// and every tab's reader.
class MainWindow : public QMainWindow, public PasswordHolder
{
    Q_OBJECT

public:
    MainWindow(Session& session, WorkingSet& workingSet, const OnlineSettings& online, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The Load; false when it ended the program.
    bool load();

    const MainState& state() const { return m_state; }
    QString passwordLine() const override;
    void showMainWindow() override;

    QTimer* updateTimer() const { return m_updateTimer; }
    // One tick of the update timer.
    void onUpdateTimer();
    // The automatic update check, once per run.
    void checkForUpdate();
    void openUpdateWindow();
    void openMessageWindow();
    void openAbout();
    void openInstructions();
    void openPasswordChange();
    void openExport();
    // File, "Find..." and "Year Summary...".
    void openFind();
    void openYearSummary();
    // The tab of a found record, with the record selected.
    void showFoundRecord(const FoundRecord& record);
    // File, "Import...": a bank's statement into the ledger or the statement lines; the tabs show it afterwards.
    void openImport();
    // The tray icon's "&Show": back to normal, icon removed, window shown.
    void showFromTray();
    // A click on the tray icon: a double click shows the window, the right button pops up "&Show" and
    // "&Exit" while the window is not visible.
    void onTrayActivated(QSystemTrayIcon::ActivationReason reason);
    QSystemTrayIcon* trayIcon() const { return m_tray; }

    // Exit, the close box and the end of the window alike: delete the working copies and end. While the data
    // folder is missing changes the user is asked first; false when the user chose to stay.
    bool shutdown();
    // An end asked for from outside (log-off, a signal), where nobody can be asked: the working copies go, and
    // changes the data folder is missing are kept aside for the next start. True when there were such changes.
    bool endWithoutQuestion();

    LedgerModel& ledgerModel() const { return *m_ledgerModel; }
    LedgerTab* ledger() const { return m_ledger; }
    InstallmentTab* installments() const { return m_installments; }
    InstallmentModel* installmentModel() const { return m_installmentModel; }
    StatementTab* statements() const { return m_statements; }
    CardTab* cards() const { return m_cards; }

Q_SIGNALS:
    // The right password was typed and the window is shown for the first time.
    void passwordAccepted();
    // The automatic update check got its answer: whether a newer version is published.
    void updateCheckAnswered(bool newer);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The print previews and charts the tabs ask for.
    void connectReports();
    void buildHelpMenu();
    void buildTray();
    void placeTrayIcon();
    // The caption, with "- NOT SAVED" while the data folder is missing changes.
    QString caption() const;
    // The red line, the caption and the tray tip follow whether the data folder is missing changes.
    void showBehind(bool behind);
    // The whole window, frame and red line included, inside the screen's free area: smaller screens scroll
    // the contents. Centred there.
    void fitToScreen();
    // Places the red "not saved" line, and the room it needs, for the size the contents are shown at.
    void placeBehindMark();
    // Ends the run from inside the Load: nothing of this run may stay behind.
    bool endFromLoad(const QString& message, int exitCode);

    Session& m_session;
    WorkingSet& m_workingSet;
    const OnlineSettings& m_online;
    MainState m_state;
    bool m_shutDown = false;
    bool m_accepted = false;
    bool m_updateWindowOpen = false;

    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_separatorBox = nullptr;
    QLineEdit* m_dateOrderBox = nullptr;
    QLabel* m_behindMark = nullptr;
    QScrollArea* m_scroll = nullptr;
    QSize m_contentSize;
    // The window manager's frame as last measured; before the first framing an allowance for a title bar.
    QSize m_frame;
    LedgerModel* m_ledgerModel = nullptr;
    LedgerTab* m_ledger = nullptr;
    InstallmentModel* m_installmentModel = nullptr;
    InstallmentTab* m_installments = nullptr;
    StatementModel* m_statementModel = nullptr;
    StatementTab* m_statements = nullptr;
    CardModel* m_cardModel = nullptr;
    CardTab* m_cards = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_findAction = nullptr;
    QAction* m_yearSummaryAction = nullptr;
    QAction* m_exitAction = nullptr;
    QAction* m_passwordChangeAction = nullptr;
    QTimer* m_updateTimer = nullptr;
    QMenu* m_trayMenu = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
};
