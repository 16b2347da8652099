#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

// Transfers run away from the windows' thread; their results come back on it, to the receiver given,
// and are dropped when that receiver is gone by then.
class Network
{
public:
    virtual ~Network() = default;

    // An HTTP fetch of a small document: its text, or an empty text when the server cannot be reached or
    // answers with an error.
    virtual void fetch(const QUrl& url, int timeoutMs, QObject* receiver,
                       std::function<void(const QByteArray& body)> done) = 0;

    // An FTP upload of a local file to a remote path; 'error' is empty on success.
    virtual void upload(const QString& localFile, const QUrl& remote, const QString& user, const QString& password,
                        int timeoutMs, QObject* receiver, std::function<void(const QString& error)> done) = 0;
};

// libcurl, one thread a transfer.
class CurlNetwork : public Network
{
public:
    CurlNetwork();
    // Stops transfers still running and waits for their threads.
    ~CurlNetwork() override;

    void fetch(const QUrl& url, int timeoutMs, QObject* receiver,
               std::function<void(const QByteArray& body)> done) override;
    void upload(const QString& localFile, const QUrl& remote, const QString& user, const QString& password,
                int timeoutMs, QObject* receiver, std::function<void(const QString& error)> done) override;

private:
    struct Private;
    Private* d;
};
