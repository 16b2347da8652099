/*
 * A Clock that stands still at one moment until a test moves it with set.
 */
#pragma once

#include "platform/Clock.h"

class FakeClock : public Clock
{
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2026, 12, 12), QTime(10, 30, 0))) : m_now(now) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& now) { m_now = now; }

private:
    QDateTime m_now;
};
