#pragma once

#include "online/OnlineSettings.h"

#include <QObject>

#include <memory>

class Session;
class WorkingSet;
class SplashWindow;
class PasswordCheckDialog;
class MainWindow;

// The start-up chain: the splash, after 1100 ms the password window, whose check loads the main window
// hidden; the right password shows it.
class Startup : public QObject
{
    Q_OBJECT

public:
    Startup(Session& session, WorkingSet& workingSet, const OnlineSettings& online, QObject* parent = nullptr);
    ~Startup() override;

    void start();

    SplashWindow* splash() const { return m_splash.get(); }
    PasswordCheckDialog* passwordWindow() const { return m_password.get(); }
    MainWindow* mainWindow() const { return m_main.get(); }

    // The password window's step: the splash has shown long enough.
    void showPasswordWindow();
    // An end asked for from outside (log-off, a signal): the working copies go, unless they hold changes the
    // data folder is missing. True when they were kept.
    bool endFromOutside();

private:
    MainWindow* loadMainWindow();
    void onPasswordAccepted();

    Session& m_session;
    WorkingSet& m_workingSet;
    const OnlineSettings& m_online;
    std::unique_ptr<SplashWindow> m_splash;
    std::unique_ptr<PasswordCheckDialog> m_password;
    std::unique_ptr<MainWindow> m_main;
};
