#pragma once

#include "platform/CodePage.h"
#include "platform/DesktopShell.h"
#include "platform/Network.h"

#include <QFile>
#include <QList>
#include <QPointer>
#include <QTimer>

// Answers fetches with a set document and uploads with a set outcome, a moment later, as a network would.
class FakeNetwork : public Network
{
public:
    void fetch(const QUrl& url, int, QObject* receiver, std::function<void(const QByteArray&)> done) override
    {
        fetched.append(url);
        // If the receiver is destroyed before the timer fires, the guard turns null and the
        // callback is skipped.
        QPointer<QObject> guard(receiver);
        // Copied now, so a later change to document does not alter this answer.
        const QByteArray body = document;
        QTimer::singleShot(1, [guard, done, body] {
            if (guard)
                done(body);
        });
    }
    void upload(const QString& localFile, const QUrl& remote, const QString&, const QString&, int, QObject* receiver,
                std::function<void(const QString&)> done) override
    {
        QFile file(localFile);
        file.open(QIODevice::ReadOnly);
        uploads.append({remote, file.readAll()});
        QPointer<QObject> guard(receiver);
        const QString error = uploadError;
        QTimer::singleShot(1, [guard, done, error] {
            if (guard)
                done(error);
        });
    }

    QByteArray document;
    QString uploadError;
    QList<QUrl> fetched;
    QList<QPair<QUrl, QByteArray>> uploads;
};

class FakeShell : public DesktopShell
{
public:
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};
