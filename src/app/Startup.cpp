#include "Startup.h"

#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "common/Session.h"
#include "platform/WindowPlacement.h"
#include "protection/PasswordCheckDialog.h"
#include "store/Backups.h"
#include "store/WorkingSet.h"

#include <cstdio>

Startup::Startup(Session& session, WorkingSet& workingSet, const OnlineSettings& online, QObject* parent)
    : QObject(parent), m_session(session), m_workingSet(workingSet), m_online(online)
{}

Startup::~Startup()
{
    // The password window refers to the main window; it goes first.
    m_password.reset();
    m_main.reset();
    m_splash.reset();
}

void Startup::start()
{
    m_splash = std::make_unique<SplashWindow>();
    connect(m_splash.get(), &SplashWindow::splashShown, this, &Startup::showPasswordWindow);
    WindowPlacement::centerOnScreen(m_splash.get());
    WindowPlacement::setStartupAnchor(m_splash.get());
    m_splash->show();
}

void Startup::showPasswordWindow()
{
    if (m_password || m_session.hasEnded())
        return;
    m_password = std::make_unique<PasswordCheckDialog>(m_session, m_workingSet,
                                                       [this]() -> PasswordHolder* { return loadMainWindow(); });
    const bool shown = m_password->load();
    if (shown) {
        WindowPlacement::centerOverStartup(m_password.get());
        m_password->show();
        m_password->raise();
        m_password->activateWindow();
    }
    if (m_splash)
        m_splash->close();
}

MainWindow* Startup::loadMainWindow()
{
    if (!m_main) {
        m_main = std::make_unique<MainWindow>(m_session, m_workingSet, m_online);
        connect(m_main.get(), &MainWindow::passwordAccepted, this, &Startup::onPasswordAccepted);
        if (!m_main->load())
            return nullptr;
        WindowPlacement::centerOnScreen(m_main.get());
    }
    return m_main.get();
}

void Startup::onPasswordAccepted()
{
    // Today's copy of the set, once it has passed every check and its password was typed, and before
    // anything of this run changed it; a refused start never takes the place of a good day. A failure
    // costs no data, but the user hears of it: a backup that silently stopped is found missing when needed.
    QString why;
    // Backups an encryption cut short left scrambled are sealed now that the key is at hand.
    const Backups::Sealing sealing = Backups::sealLeftovers(m_workingSet.copies());
    if (!sealing.error.isEmpty()) {
        m_session.prompter().message(m_main.get(),
                                     QStringLiteral("Older backups of the data files in %1 could not all be sealed "
                                                    "with your password; those left are as they were, and KESENOT "
                                                    "tries again at the next start.\n\n%2")
                                         .arg(Backups::folder(m_session.places()), sealing.error));
    }
    if (!Backups::makeDaily(m_workingSet.files(), m_session.clock().now(), &why)) {
        std::fprintf(stderr, "kesenot: today's backup could not be made: %s\n", why.toLocal8Bit().constData());
        m_session.prompter().message(m_main.get(),
                                     QStringLiteral("Today's backup of the data files could not be made in %1. Your "
                                                    "data files are as they were; KESENOT tries again at the next "
                                                    "start.\n\n%2")
                                         .arg(Backups::folder(m_session.places()), why));
    }
}

bool Startup::endFromOutside()
{
    if (m_main)
        return m_main->endWithoutQuestion();
    m_workingSet.deleteWorkingCopies();
    m_session.endProgram(0);
    return false;
}
