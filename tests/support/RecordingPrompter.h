#pragma once

#include "platform/Prompter.h"

#include <QList>
#include <QStringList>

#include <functional>

// Records every message box and answers questions from a queue (Yes when the queue is empty).
class RecordingPrompter : public Prompter
{
public:
    struct Shown
    {
        QString text;
        QString title;
        bool question = false;
        Icon icon = Icon::None;
    };

    void message(QWidget*, const QString& text, const QString& title, Icon icon) override
    {
        shown.append({text, title, false, icon});
        if (onMessage)
            onMessage(text);
    }
    bool question(QWidget*, const QString& text, const QString& title) override
    {
        shown.append({text, title, true, Icon::None});
        return answers.isEmpty() ? true : answers.takeFirst();
    }

    // Answers from 'passwords' in turn; a cancel when none is left.
    std::optional<QString> password(QWidget*, const QString& text, const QString& title) override
    {
        shown.append({text, title, true, Icon::None});
        if (passwords.isEmpty())
            return std::nullopt;
        return passwords.takeFirst();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const auto& s : shown)
            out.append(s.text);
        return out;
    }
    void clear() { shown.clear(); }

    QList<Shown> shown;
    QList<bool> answers;
    QStringList passwords;
    // Runs while a message is "open", as a timer tick could.
    std::function<void(const QString&)> onMessage;
};
