#pragma once

#include <QObject>

#include <memory>

struct Context;
class ACILIS;
class SIFREKONTROL;
class anapencere;

// The start-up chain: the splash, after 1100 ms the password window, whose check loads the main window
// hidden; the right password shows it.
class Startup : public QObject
{
    Q_OBJECT

public:
    explicit Startup(Context& context, QObject* parent = nullptr);
    ~Startup() override;

    void start();

    ACILIS* splash() const { return m_splash.get(); }
    SIFREKONTROL* passwordWindow() const { return m_password.get(); }
    anapencere* mainWindow() const { return m_main.get(); }

    // The password window's step: the splash has shown long enough.
    void onZAMAN1();
    // An end asked for from outside (log-off, a signal): the working copies go, unless they hold changes the
    // data folder is missing. True when they were kept.
    bool endFromOutside();

private:
    anapencere* loadMainWindow();
    void onPasswordAccepted();

    Context& m_context;
    std::unique_ptr<ACILIS> m_splash;
    std::unique_ptr<SIFREKONTROL> m_password;
    std::unique_ptr<anapencere> m_main;
};
