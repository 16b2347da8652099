#include "Startup.h"

#include "app/ACILIS.h"
#include "app/Context.h"
#include "app/anapencere.h"
#include "platform/WindowPlacement.h"
#include "store/Backups.h"
#include "store/SIFREKONTROL.h"

#include <cstdio>

Startup::Startup(Context& context, QObject* parent) : QObject(parent), m_context(context) {}

Startup::~Startup()
{
    // The password window refers to the main window; it goes first.
    m_password.reset();
    m_main.reset();
    m_splash.reset();
}

void Startup::start()
{
    m_splash = std::make_unique<ACILIS>();
    connect(m_splash.get(), &ACILIS::ZAMAN1Elapsed, this, &Startup::onZAMAN1);
    WindowPlacement::centerOnScreen(m_splash.get());
    m_splash->show();
}

void Startup::onZAMAN1()
{
    if (m_password || m_context.hasEnded())
        return;
    m_password = std::make_unique<SIFREKONTROL>(m_context, [this]() -> PasswordHolder* { return loadMainWindow(); });
    const bool shown = m_password->load();
    if (shown) {
        WindowPlacement::centerOnScreen(m_password.get());
        m_password->show();
        m_password->activateWindow();
    }
    if (m_splash)
        m_splash->close();
}

anapencere* Startup::loadMainWindow()
{
    if (!m_main) {
        m_main = std::make_unique<anapencere>(m_context);
        connect(m_main.get(), &anapencere::passwordAccepted, this, &Startup::onPasswordAccepted);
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
    // costs no data.
    QString why;
    if (!Backups::makeDaily(m_context.set, m_context.clock.today(), &why))
        std::fprintf(stderr, "kesenot: today's backup could not be made: %s\n", why.toLocal8Bit().constData());
}

bool Startup::endFromOutside()
{
    if (m_main)
        return m_main->endWithoutQuestion();
    m_context.set.deleteWorkingCopies();
    m_context.endProgram(0);
    return false;
}
