/*
 * Shows a fixed-size about window with the logo, a title, the version text, a clickable address of
 * the setup archive, a disclaimer and a close button. The address comes from
 * OnlineSettings::setupArchive. The dialog filters mouse releases on that label, and on a release
 * it asks the session's desktop shell to open the archive URL. The session and the settings are
 * held by reference, so both must outlive the dialog.
 */
#include "AboutDialog.h"

#include "common/Colours.h"
#include "common/Logo.h"
#include "common/Session.h"
#include "common/Version.h"
#include "common/Widgets.h"
#include "platform/DesktopShell.h"
#include "platform/WindowPlacement.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

AboutDialog::AboutDialog(Session& session, const OnlineSettings& online, QWidget* parent)
    : QDialog(parent, WindowPlacement::fixedDialog()), m_session(session), m_online(online)
{
    setObjectName(QStringLiteral("MHAKKINDA"));
    setWindowTitle(QStringLiteral("About KeseNot"));
    setWindowIcon(Logo::icon());
    setFixedSize(440, 250);

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(Logo::pixmap(48));
    picIcon->setGeometry(12, 12, 48, 48);

    QLabel* title =
        Widgets::label(QStringLiteral("KESENOT  (PERSONAL ACCOUNTING ASSISTANT)"), this, QRect(72, 12, 356, 30),
                       QStringLiteral("lblTitle"), Qt::AlignLeft | Qt::AlignVCenter, true);
    title->setFrameShape(QFrame::Box);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);

    QLabel* credit = Widgets::label(
        QStringLiteral("Version " KESENOT_VERSION ", written by Mr.Velvan.\nMessages reach him through "
                       "Help, \"Send a message to Mr.Velvan\"."),
        this, QRect(72, 50, 356, 48), QStringLiteral("lblVersion"), Qt::AlignLeft | Qt::AlignVCenter, true);
    credit->setFrameShape(QFrame::Box);
    credit->setAlignment(Qt::AlignCenter);

    const QUrl archive = m_online.setupArchive();
    // What a click opens, with its port when there is one (never an account in the address).
    const QString address = archive.isEmpty()
                                ? QString()
                                : archive.host() +
                                      (archive.port() < 0 ? QString() : QStringLiteral(":%1").arg(archive.port())) +
                                      archive.path();
    m_siteLink =
        Widgets::label(address.isEmpty() ? QStringLiteral("(no update server is set up)") : address, this,
                       QRect(12, 112, 416, 24), QStringLiteral("Label1"), Qt::AlignLeft | Qt::AlignVCenter, true);
    m_siteLink->setAlignment(Qt::AlignCenter);
    QFont link = m_siteLink->font();
    link.setUnderline(!address.isEmpty());
    m_siteLink->setFont(link);
    QPalette p = m_siteLink->palette();
    p.setColor(QPalette::WindowText, Colours::link);
    m_siteLink->setPalette(p);
    m_siteLink->setCursor(Qt::PointingHandCursor);
    m_siteLink->setToolTip(QStringLiteral("Programın Sitesine Gitmek İçin Tıklayınız"));
    // The dialog receives the label's events through eventFilter, which makes the plain label act
    // as a link.
    m_siteLink->installEventFilter(this);

    QLabel* disclaimer =
        Widgets::label(QStringLiteral("All risks are belong to the user."), this, QRect(12, 200, 260, 36),
                       QStringLiteral("lblDisclaimer"), Qt::AlignLeft | Qt::AlignVCenter, true);
    disclaimer->setFrameShape(QFrame::Box);
    disclaimer->setAlignment(Qt::AlignCenter);

    auto* cmdOK = new QPushButton(QStringLiteral("CLOSE"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(300, 200, 128, 36);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

// The URL is rebuilt from the settings, because the label text lacks the scheme. With no archive
// address the click does nothing, though the label keeps its pointing-hand cursor.
void AboutDialog::openHomePage()
{
    const QUrl archive = m_online.setupArchive();
    if (!archive.isEmpty())
        m_session.shell().openUrl(archive);
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only the release is handled, and it is consumed, so pressing elsewhere and releasing over
    // the label still opens it. All other events go on to QDialog.
    if (watched == m_siteLink && event->type() == QEvent::MouseButtonRelease) {
        openHomePage();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
