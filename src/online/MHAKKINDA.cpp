/*
 * Defines two fixed-size windows. MHAKKINDA is an about window; it takes the archive address from
 * a Context, and releasing the mouse on that address opens it through the context's desktop shell.
 * KULLANMA shows static instruction lines. Both build their text with the local label helper, so
 * every label wraps words and carries an object name. The about window holds the Context by
 * reference, so the Context must outlive it.
 */
#include "MHAKKINDA.h"

#include "app/Context.h"
#include "app/Logo.h"
#include "platform/DesktopShell.h"
#include "platform/WindowPlacement.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Makes a word-wrapped child label at a fixed geometry. The object name is converted from Latin-1,
// so it is meant for plain literals.
QLabel* label(const QString& text, const char* name, QWidget* parent, const QRect& geometry)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    l->setWordWrap(true);
    return l;
}

} // namespace

MHAKKINDA::MHAKKINDA(Context& context, QWidget* parent)
    : QDialog(parent, WindowPlacement::fixedDialog()), m_context(context)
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
        label(QStringLiteral("KESENOT  (PERSONAL ACCOUNTING ASSISTANT)"), "lblTitle", this, QRect(72, 12, 356, 30));
    title->setFrameShape(QFrame::Box);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);

    // The version number is part of this literal, so it changes only when this text is edited.
    QLabel* credit = label(QStringLiteral("Version 1.7, written by Mr.Velvan.\nMessages reach him through "
                                          "Help, \"Send a message to Mr.Velvan\"."),
                           "lblVersion", this, QRect(72, 50, 356, 48));
    credit->setFrameShape(QFrame::Box);
    credit->setAlignment(Qt::AlignCenter);

    const QUrl archive = m_context.online.setupArchive();
    // What a click opens, with its port when there is one (never an account in the address).
    const QString address = archive.isEmpty()
                                ? QString()
                                : archive.host() +
                                      (archive.port() < 0 ? QString() : QStringLiteral(":%1").arg(archive.port())) +
                                      archive.path();
    m_Label1 = label(address.isEmpty() ? QStringLiteral("(no update server is set up)") : address, "Label1", this,
                     QRect(12, 112, 416, 24));
    m_Label1->setAlignment(Qt::AlignCenter);
    QFont link = m_Label1->font();
    link.setUnderline(!address.isEmpty());
    m_Label1->setFont(link);
    QPalette p = m_Label1->palette();
    p.setColor(QPalette::WindowText, QColor(0, 128, 128));
    m_Label1->setPalette(p);
    m_Label1->setCursor(Qt::PointingHandCursor);
    m_Label1->setToolTip(QStringLiteral("Programın Sitesine Gitmek İçin Tıklayınız"));
    // Events on the label are routed to this dialog's eventFilter; that is the only thing that
    // makes the label clickable.
    m_Label1->installEventFilter(this);

    QLabel* disclaimer =
        label(QStringLiteral("All risks are belong to the user."), "lblDisclaimer", this, QRect(12, 200, 260, 36));
    disclaimer->setFrameShape(QFrame::Box);
    disclaimer->setAlignment(Qt::AlignCenter);

    auto* cmdOK = new QPushButton(QStringLiteral("CLOSE"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(300, 200, 128, 36);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

// Reads the settings again rather than the label, whose text lacks the scheme. An empty archive
// address makes the click a no-op.
void MHAKKINDA::Label1Click()
{
    const QUrl archive = m_context.online.setupArchive();
    if (!archive.isEmpty())
        m_context.shell->openUrl(archive);
}

bool MHAKKINDA::eventFilter(QObject* watched, QEvent* event)
{
    // Only the mouse release opens the address, and it is consumed; every other event falls
    // through to QDialog.
    if (watched == m_Label1 && event->type() == QEvent::MouseButtonRelease) {
        Label1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Has no buttons and keeps no state. The two headings share one bold 10-point font derived from
// the dialog's font.
KULLANMA::KULLANMA(QWidget* parent) : QDialog(parent, WindowPlacement::fixedDialog())
{
    setObjectName(QStringLiteral("KULLANMA"));
    setWindowTitle(QStringLiteral("INSTRUCTIONS FOR USE"));
    setWindowIcon(Logo::icon());
    setFixedSize(520, 230);
    QFont heading = font();
    heading.setBold(true);
    heading.setPointSizeF(10);

    label(QStringLiteral("There is no need to instructions for use..."), "Label1", this, QRect(16, 14, 488, 20));
    label(QStringLiteral("Buttons are intelligent and they do what they say..."), "Label4", this,
          QRect(16, 38, 488, 20));
    label(QStringLiteral("IMPORTANT    !!!!! PLEASE READ"), "Label5", this, QRect(16, 80, 488, 22))->setFont(heading);
    label(QStringLiteral("About Data Files"), "Label6", this, QRect(16, 108, 488, 22))->setFont(heading);
    label(QStringLiteral("Data files are DATA.MDF - TAKSIT.MDF - EKSTREODENECEK.MDF - EKSTREODENEN.MDF - KART.MDF . "
                         "If you want to carry your data files you have to take these."),
          "Label3", this, QRect(16, 136, 488, 60));
}
