/*
 * Builds the frameless splash window with fixed twip-based geometry and runs its two timers: a
 * single-shot 1100 ms timer that emits splashShown, and a 150 ms repeating timer that walks the
 * status line through a fixed sequence of texts. Both timers start on the first show, and the
 * status chain advances by matching the line's current text, so it halts by itself after the last
 * step.
 */
#include "SplashWindow.h"

#include "common/Logo.h"
#include "common/Twips.h"
#include "common/Version.h"
#include "common/Widgets.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("AÇILIŞ"));
    setWindowTitle(QStringLiteral("KESENOT"));
    setWindowIcon(Logo::icon());
    // Every position and size here is given in twips and converted by Twips, so the layout keeps
    // its proportions whatever the conversion factor.
    setFixedSize(Twips::px(6990), Twips::px(4245));
    setAutoFillBackground(true);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(Twips::rect(90, 60, 6810, 4125));

    auto* imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(Twips::rect(360, 600, 1920, 1920));
    imgLogo->setPixmap(Logo::pixmap(Twips::px(1920)));

    auto* product = new QLabel(QStringLiteral("KESENOT"), this);
    product->setObjectName(QStringLiteral("lblCompanyProduct"));
    QFont productFont = product->font();
    productFont.setPointSizeF(26);
    productFont.setBold(true);
    product->setFont(productFont);
    product->setGeometry(Twips::rect(2520, 480, 4200, 720));

    auto* Label1 = new QLabel(QStringLiteral("Personal Accounting Program"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont subtitleFont = Label1->font();
    subtitleFont.setPointSizeF(12);
    Label1->setFont(subtitleFont);
    Label1->setGeometry(Twips::rect(2520, 1260, 4200, 360));

    Widgets::label(QStringLiteral("Version " KESENOT_VERSION), this, Twips::rect(2520, 1740, 2400, 300),
                   QStringLiteral("lblVersion"));

    Widgets::label(QStringLiteral("2008"), this, Twips::rect(2520, 2070, 2400, 300), QStringLiteral("lblPlatform"));

    Widgets::label(QStringLiteral("Mr.Velvan"), this, Twips::rect(2520, 2400, 4200, 300), QStringLiteral("lblCompany"));

    m_waitLine = new QLabel(QStringLiteral("..................PLease Wait................."), this);
    m_waitLine->setObjectName(QStringLiteral("Label2"));
    m_waitLine->setAlignment(Qt::AlignCenter);
    m_waitLine->setGeometry(Twips::rect(240, 2880, 6510, 360));

    m_statusLine = new QLabel(this);
    m_statusLine->setObjectName(QStringLiteral("Label3"));
    m_statusLine->setFont(QFont(QStringLiteral("Arial")));
    m_statusLine->setAlignment(Qt::AlignCenter);
    m_statusLine->setGeometry(Twips::rect(240, 3360, 6510, 360));

    m_passwordTimer = new QTimer(this);
    m_passwordTimer->setObjectName(QStringLiteral("ZAMAN1"));
    m_passwordTimer->setInterval(1100);
    // Single-shot, so splashShown is emitted once for each start of this timer.
    m_passwordTimer->setSingleShot(true);
    connect(m_passwordTimer, &QTimer::timeout, this, &SplashWindow::splashShown);

    m_statusTimer = new QTimer(this);
    m_statusTimer->setObjectName(QStringLiteral("ZAMAN2"));
    // Repeating; after the last step it keeps ticking, but showNextStatus then finds no matching
    // text and changes nothing.
    m_statusTimer->setInterval(150);
    connect(m_statusTimer, &QTimer::timeout, this, &SplashWindow::showNextStatus);
}

void SplashWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Both timers start only when neither is running, so showing the window again while the status
    // timer still ticks does not restart the 1100 ms count.
    if (!m_passwordTimer->isActive() && !m_statusTimer->isActive()) {
        m_passwordTimer->start();
        m_statusTimer->start();
    }
}

void SplashWindow::showNextStatus()
{
    static const QString wait = QStringLiteral("..................Please wait.................");
    struct Step
    {
        const char* before;
        const char* after;
        int waitLine; // 0 = "Please wait", 1 = empty, 2 = unchanged
    };
    static const Step steps[] = {
        {"", "capturing....", 0},
        {"capturing....", "analyzing file system....", 1},
        {"analyzing file system....", "testing materials....", 0},
        {"testing materials....", "analyzing libraries....", 1},
        {"analyzing libraries....", "analysing data files....", 0},
        {"analysing data files....", "version libraries are analyzing....", 2},
    };
    // The step is chosen by the label's current text: the empty text it is built with gives
    // "capturing....", that gives "analyzing file system....", and so on; a text matching no
    // entry, such as the last one, leaves both labels as they are.
    const QString current = m_statusLine->text();
    for (const Step& s : steps) {
        if (current == QLatin1String(s.before)) {
            m_statusLine->setText(QLatin1String(s.after));
            // Values 0 and 1 alternate on successive steps, so the wait line is shown and cleared
            // in turn; 2 leaves it as the previous step set it.
            if (s.waitLine == 0)
                m_waitLine->setText(wait);
            else if (s.waitLine == 1)
                m_waitLine->clear();
            return;
        }
    }
}
