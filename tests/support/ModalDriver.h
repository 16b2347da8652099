#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Acts on the next modal window as soon as it is open, the way a user would answer it. Windows that open
// after a network answer come a little later: it keeps looking for a few seconds.
inline void onNextModal(std::function<void(QWidget*)> action)
{
    auto tries = std::make_shared<int>(0);
    auto look = std::make_shared<std::function<void()>>();
    *look = [action = std::move(action), tries, look] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            action(modal);
            *look = nullptr; // breaks the cycle
            return;
        }
        if (++*tries < 500)
            QTimer::singleShot(10, *look);
        else
            *look = nullptr;
    };
    QTimer::singleShot(0, *look);
}
