#pragma once

#include <QTest>
#include <QWidget>

// Types any text key by key, letters outside ASCII included, as a keyboard with those keys would.
inline void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        const QString one(c);
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, one, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, one, Qt::NoModifier);
    }
}
