#pragma once

#include "online/OnlineSettings.h"

#include <QDialog>

class Session;

// About KESENOT, with the address of the setup archive to click.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    AboutDialog(Session& session, const OnlineSettings& online, QWidget* parent = nullptr);
    void openHomePage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& m_session;
    const OnlineSettings& m_online;
    class QLabel* m_siteLink = nullptr;
};
