#pragma once

#include "online/OnlineSettings.h"

#include <QDialog>

class Places;
class Session;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Sends a short message to the author: written to the file MESAJ in the work folder, uploaded by FTP under
// a name made of the date and time, then deleted.
class MessageDialog : public QDialog
{
    Q_OBJECT

public:
    MessageDialog(Session& session, const OnlineSettings& online, QWidget* parent = nullptr);

    void send(); // SEND
    static QString messagePath(const Places& places);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void finish(const QString& error);

    Session& m_session;
    const OnlineSettings& m_online;
    QLineEdit* m_sender = nullptr;
    QLineEdit* m_mailAddress = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QPushButton* m_send = nullptr;
    QLabel* m_wait = nullptr;
    bool m_sending = false;
};
