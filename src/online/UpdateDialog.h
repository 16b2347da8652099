#pragma once

#include "online/OnlineSettings.h"

#include <QDialog>

class Session;
class QLabel;
class QLineEdit;
class QPushButton;

// The update window: fetches the published version and offers the setup archive when it is newer.
class UpdateDialog : public QDialog
{
    Q_OBJECT

public:
    UpdateDialog(Session& session, const OnlineSettings& online, QWidget* parent = nullptr);

    void checkVersion(); // Check The Version
    void download();     // OK: download

Q_SIGNALS:
    // The download was handed to the browser: the program ends the way Exit ends it.
    void endRequested();

private:
    void onFetched(const QString& document);

    Session& m_session;
    const OnlineSettings& m_online;
    QLineEdit* m_publishedVersion = nullptr;
    QLabel* m_answer = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_download = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_check = nullptr;
};
