#include "Startup.h"

#include "app/ACILIS.h"
#include "app/Context.h"
#include "app/anapencere.h"
#include "platform/WindowPlacement.h"
#include "store/SIFREKONTROL.h"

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
        if (!m_main->load())
            return nullptr;
        WindowPlacement::centerOnScreen(m_main.get());
    }
    return m_main.get();
}
