#pragma once

#include "store/DataFileSet.h"
#include "store/PasswordHolder.h"

#include <QMainWindow>
#include <QSystemTrayIcon>

#include <QStringList>

#include <functional>
#include <optional>

struct Context;
class CardTab;
class InstallmentTab;
class LedgerTab;
class StatementTab;
class QAction;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTimer;

// The main window: owns the data while the program runs. Created hidden by the password window, whose
// first use of it runs the Load: regional settings, conversion, the working copies and every tab's reader.
class anapencere : public QMainWindow, public PasswordHolder
{
    Q_OBJECT

public:
    explicit anapencere(Context& context, QWidget* parent = nullptr);
    ~anapencere() override;

    // The Load; false when it ended the program.
    bool load();

    // State fields.
    QString VERSIYON() const { return m_VERSIYON; }
    QString AYIRAC() const;
    QString TARIHCI() const;
    QString OKUNANSIFRE() const override { return m_OKUNANSIFRE; }
    void setOKUNANSIFRE(const QString& line) override;
    QString HANGISI() const { return m_HANGISI; }
    void setHANGISI(const QString& side) { m_HANGISI = side; }
    QString FARK() const;
    QString GUNCELKONTROLU() const { return m_GUNCELKONTROLU; }
    void setGUNCELKONTROLU(const QString& flag) { m_GUNCELKONTROLU = flag; }

    void showMainWindow() override;

    QTimer* Timer2() const { return m_Timer2; }
    // The automatic update check, once per run.
    void GUNCELKONTROL();
    void openUpdateWindow();
    void openMessageWindow();
    void openAbout();
    void openInstructions();
    // The tray icon's "&Show": back to normal, icon removed, window shown.
    void popgosterClick();
    // A click on the tray icon: a double click shows the window, the right button pops up "&Show" and
    // "&Exit" while the window is not visible.
    void onTrayActivated(QSystemTrayIcon::ActivationReason reason);
    QSystemTrayIcon* trayIcon() const { return m_tray; }

    // Scrambles the working copies into the data folder. A working copy that fails its check is brought back
    // from the data folder; a failed write is told once and marked in the window until a save succeeds.
    bool SIFRELE();
    // Whether the data folder is missing changes that the working copies hold.
    bool isDataFolderBehind() const { return m_behind; }
    bool DESIFRELE();
    // The tab readers: each first brings the at-rest files up to date.
    void GUNAYARLA();
    void OKU();
    void KAYDET();
    void OKU2();
    void OKU3();
    void OKU4();
    void OKU5();

    // A working copy removed or changed from outside while the program runs is brought back from the data
    // folder, and the user told, before anything reads or writes it; nothing of the data folder is lost to it.
    void ensureWorkingCopy(DataFile file);
    // The records (the lines after the password line) of a working copy; nothing when it cannot be read.
    std::optional<QStringList> records(DataFile file);
    // A working-copy rewrite of the records; on failure the user is told and nothing was written.
    bool rewriteRecords(DataFile file, const std::function<QStringList(const QStringList&)>& change);
    // The same on the file's own bytes, for files too large to turn into text whole at every change.
    std::optional<QList<QByteArray>> recordBytes(DataFile file);
    // A working copy's whole content, and a rewrite of it, for the ledger.
    std::optional<QByteArray> content(DataFile file);
    bool rewriteContent(DataFile file, const std::function<QByteArray(const QByteArray&)>& change);
    bool rewriteRecordBytes(DataFile file, const std::function<QList<QByteArray>(const QList<QByteArray>&)>& change);

    // Exit, the close box and the end of the window alike: delete the working copies and end. While the data
    // folder is missing changes the user is asked first; false when the user chose to stay.
    bool shutdown();
    // An end asked for from outside (log-off, a signal), where nobody can be asked: the working copies are
    // deleted only when the data folder holds all they hold. True when they were kept.
    bool endWithoutQuestion();

Q_SIGNALS:
    // The right password was typed and the window is shown for the first time.
    void passwordAccepted();

public:
    void openPasswordChange();
    LedgerTab* ledger() const { return m_ledger; }
    InstallmentTab* installments() const { return m_installments; }
    StatementTab* statements() const { return m_statements; }
    CardTab* cards() const { return m_cards; }
    // One tick of Timer2.
    void onTimer2();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The print previews and charts the tabs' buttons open.
    void connectReports();
    void buildHelpMenu();
    void buildTray();
    void placeTrayIcon();
    void setBehind(bool behind);
    // A working copy that may not be saved is replaced by the data folder's; the user reads 'what' and the outcome.
    void bringBack(DataFile file, const QString& what);
    // Ends the run from inside the Load: nothing of this run may stay behind.
    bool endFromLoad(const QString& message, int exitCode);

    Context& m_context;
    const QString m_VERSIYON = QStringLiteral("1.7");
    QString m_OKUNANSIFRE;
    QString m_HANGISI;
    QString m_GUNCELKONTROLU = QStringLiteral("1");
    bool m_shutDown = false;
    bool m_behind = false;
    bool m_accepted = false;
    bool m_updateWindowOpen = false;

    QTabWidget* m_SSTab1 = nullptr;
    QLineEdit* m_AYIRAC = nullptr;
    QLineEdit* m_TARIHCI = nullptr;
    class QLabel* m_behindMark = nullptr;
    LedgerTab* m_ledger = nullptr;
    InstallmentTab* m_installments = nullptr;
    StatementTab* m_statements = nullptr;
    CardTab* m_cards = nullptr;
    QMenu* m_dosya = nullptr;
    QAction* m_cikis = nullptr;
    QAction* m_sifredegistir = nullptr;
    QTimer* m_Timer2 = nullptr;
    QMenu* m_popmenu = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
};
