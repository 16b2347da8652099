/*
 * Runs a version check in stages. The check button hides itself and fetches versiyon.txt.
 * onFetched decodes and parses the answer, then shows either OK and CANCEL (when the published
 * version is newer) or a single closing OK. download opens the setup archive through the desktop
 * shell, accepts the dialog and emits endRequested. Session and settings are referenced, not
 * owned.
 */
#include "UpdateDialog.h"

#include "common/Logo.h"
#include "common/Session.h"
#include "common/Version.h"
#include "common/Widgets.h"
#include "online/OnlineText.h"
#include "platform/CodePage.h"
#include "platform/DesktopShell.h"
#include "platform/Network.h"
#include "platform/WindowPlacement.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Wraps Widgets::button, adding the logo icon and a green style sheet that darkens while pressed.
QPushButton* greenButton(const QString& text, const char* name, QWidget* parent, const QRect& geometry)
{
    QPushButton* b = Widgets::button(text, QString::fromLatin1(name), parent, geometry);
    b->setIcon(Logo::icon());
    b->setStyleSheet(QStringLiteral("QPushButton { background: #3c9a3c; color: white; border: 1px solid #1f5f1f; "
                                    "border-radius: 3px; } QPushButton:pressed { background: #2e7d2e; }"));
    return b;
}

} // namespace

UpdateDialog::UpdateDialog(Session& session, const OnlineSettings& online, QWidget* parent)
    : QDialog(parent, WindowPlacement::fixedDialog()), m_session(session), m_online(online)
{
    setObjectName(QStringLiteral("YENISURUM"));
    setWindowTitle(QStringLiteral("KESENOT    ... New Update Check ..."));
    setWindowIcon(Logo::icon());
    setFixedSize(420, 200);

    Widgets::label(QStringLiteral("This Kesenot Version"), this, QRect(16, 16, 160, 21), QStringLiteral("Label1"));
    auto* versionBox = new QLineEdit(QStringLiteral(KESENOT_VERSION), this);
    versionBox->setObjectName(QStringLiteral("Text1"));
    versionBox->setReadOnly(true);
    versionBox->setGeometry(184, 16, 220, 21);

    Widgets::label(QStringLiteral("Online Kesenot Version"), this, QRect(16, 46, 160, 21), QStringLiteral("Label2"));
    // "***" stands in until the fetch answers.
    m_publishedVersion = new QLineEdit(QStringLiteral("***"), this);
    m_publishedVersion->setObjectName(QStringLiteral("Text2"));
    m_publishedVersion->setReadOnly(true);
    m_publishedVersion->setGeometry(184, 46, 220, 21);

    m_answer = new QLabel(this);
    m_answer->setObjectName(QStringLiteral("Label3"));
    m_answer->setGeometry(16, 78, 388, 36);
    m_answer->setWordWrap(true);
    QFont bold = m_answer->font();
    bold.setBold(true);
    m_answer->setFont(bold);

    // All four buttons share the row at y 122. The constructor hides three of them, and each stage
    // shows only its own, so the overlapping geometries never appear together.
    m_check = greenButton(QStringLiteral("Check The Version"), "Command4", this, QRect(130, 122, 160, 30));
    m_download = greenButton(QStringLiteral("OK"), "Command1", this, QRect(100, 122, 100, 30));
    m_cancel = greenButton(QStringLiteral("CANCEL"), "Command2", this, QRect(220, 122, 100, 30));
    m_close = greenButton(QStringLiteral("OK"), "Command3", this, QRect(160, 122, 100, 30));
    m_download->hide();
    m_cancel->hide();
    m_close->hide();

    m_status = Widgets::statusLine(QString(), this, QRect(0, 170, 420, 30), QStringLiteral("Label4"));
    m_status->setFrameShape(QFrame::Box);

    connect(m_check, &QPushButton::clicked, this, &UpdateDialog::checkVersion);
    connect(m_download, &QPushButton::clicked, this, &UpdateDialog::download);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

void UpdateDialog::checkVersion()
{
    m_check->hide();
    m_status->setText(QStringLiteral("Connecting...."));
    // The window keeps painting while the version is fetched.
    m_session.network().fetch(m_online.versionFile(), 10000, this,
                              [this](const QByteArray& body) { onFetched(CodePage::decode(body)); });
}

void UpdateDialog::onFetched(const QString& document)
{
    // The raw text is shown first. It is then replaced by the parsed version, or by "YOK" when
    // none is found, and stays empty on the no-connection branch.
    m_publishedVersion->setText(document);
    if (document.isEmpty()) {
        m_answer->setText(QStringLiteral("No connection or a unknown error..."));
        m_status->setText(QStringLiteral("Not connected..."));
        m_close->show();
        return;
    }
    const auto published = OnlineText::publishedVersion(document);
    // Any text not starting with VERSIYON ends here with only the closing OK.
    if (!published) {
        m_answer->setText(QStringLiteral("No version info found"));
        m_close->show();
        m_publishedVersion->setText(QStringLiteral("YOK"));
        return;
    }
    // The comparison is the string order from OnlineText::isNewer against the built-in
    // KESENOT_VERSION.
    if (OnlineText::isNewer(*published, QStringLiteral(KESENOT_VERSION))) {
        m_answer->setText(QStringLiteral("There is a new version.  Click OK to download..."));
        m_download->show();
        m_cancel->show();
    } else {
        m_answer->setText(QStringLiteral("There is no need to update..."));
        m_close->show();
    }
    m_status->setText(QStringLiteral("Connected ...."));
    m_publishedVersion->setText(*published);
}

void UpdateDialog::download()
{
    m_session.shell().openUrl(m_online.setupArchive());
    // Ending the run the way Exit does, so no plain copy of the data stays behind.
    accept();
    // accept runs first, so the dialog is already hidden with an Accepted result when endRequested
    // reaches its receivers.
    Q_EMIT endRequested();
}
