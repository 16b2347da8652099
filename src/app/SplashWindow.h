#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The splash window: product name, version and a status line that changes every 150 ms until, after
// 1100 ms, the password window takes over.
class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SplashWindow(QWidget* parent = nullptr);

    QTimer* passwordTimer() const { return m_passwordTimer; }
    QTimer* statusTimer() const { return m_statusTimer; }

    // One tick of ZAMAN2, the status timer: the next status text.
    void showNextStatus();

Q_SIGNALS:
    // The first tick of ZAMAN1, the password timer: time to show the password window.
    void splashShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_waitLine = nullptr;
    QLabel* m_statusLine = nullptr;
    QTimer* m_passwordTimer = nullptr;
    QTimer* m_statusTimer = nullptr;
};
