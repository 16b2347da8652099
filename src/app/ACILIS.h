#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The splash window: product name, version and a status line that changes every 150 ms until, after
// 1100 ms, the password window takes over.
class ACILIS : public QWidget
{
    Q_OBJECT

public:
    explicit ACILIS(QWidget* parent = nullptr);

    QTimer* ZAMAN1() const { return m_ZAMAN1; }
    QTimer* ZAMAN2() const { return m_ZAMAN2; }

    // One tick of ZAMAN2: the next status text.
    void onZAMAN2();

Q_SIGNALS:
    // The first tick of ZAMAN1: time to show the password window.
    void ZAMAN1Elapsed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_Label2 = nullptr;
    QLabel* m_Label3 = nullptr;
    QTimer* m_ZAMAN1 = nullptr;
    QTimer* m_ZAMAN2 = nullptr;
};
