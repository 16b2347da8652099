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
    QLineEdit* m_Text2 = nullptr;
    QLabel* m_Label3 = nullptr;
    QLabel* m_Label4 = nullptr;
    QPushButton* m_Command1 = nullptr;
    QPushButton* m_Command2 = nullptr;
    QPushButton* m_Command3 = nullptr;
    QPushButton* m_Command4 = nullptr;
};
