/*
 * Runs each fetch or upload as a libcurl easy transfer on its own std::thread and queues the
 * result back to the application object's thread. All transfers share Private's stopping flag,
 * which each one polls through the progress callback. Setting it in the destructor aborts running
 * transfers and drops their results, so each thread can be joined before libcurl's global cleanup.
 * Fetch bodies are capped at Reply::kLimit bytes, and a transfer cut off at that cap still counts
 * as a success.
 */
#include "Network.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QPointer>

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

struct CurlNetwork::Private
{
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    // Each started transfer's thread stays here until the destructor joins it.
    std::vector<std::thread> threads;

    void start(std::function<void()> work)
    {
        std::lock_guard<std::mutex> lock(mutex);
        threads.emplace_back(std::move(work));
    }
};

namespace {

// What a fetch keeps of a reply: the beginning, up to a limit, so a huge reply costs no memory.
struct Reply
{
    static constexpr qsizetype kLimit = 64 * 1024;
    QByteArray body;
    // True once a chunk did not fit; fetch then accepts libcurl's write error as a finished
    // transfer.
    bool full = false;
};

// Keeps as much of each chunk as fits under kLimit; returning fewer bytes than offered makes
// libcurl end the transfer with CURLE_WRITE_ERROR. Example: with 60000 bytes kept and a 16384-byte
// chunk, room is 5536, so those bytes are appended, full is set and 0 is returned, leaving exactly
// 65536 bytes.
size_t collect(char* data, size_t size, size_t count, void* target)
{
    auto* reply = static_cast<Reply*>(target);
    const qsizetype room = Reply::kLimit - reply->body.size();
    const qsizetype n = qsizetype(size * count);
    reply->body.append(data, qMin(room, n));
    if (n > room) {
        reply->full = true;
        return 0; // enough: the transfer stops here
    }
    return size * count;
}

// A nonzero return makes libcurl abort the transfer, so a set stopping flag ends it at the next
// progress call.
int abortWhenStopping(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

void common(CURL* curl, int timeoutMs, std::atomic<bool>* stopping)
{
    // No signals, so timeouts work while transfers run off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
    // Progress must be switched on, or abortWhenStopping is never called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, stopping);
}

// Runs a result on the windows' thread. The receiver is checked there, never from the transfer's thread.
void deliver(std::function<void()> result)
{
    // Queued on the application object, so the lambda runs in that thread's event loop after this
    // call returns.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(result), Qt::QueuedConnection);
}

} // namespace

CurlNetwork::CurlNetwork() : d(new Private)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

CurlNetwork::~CurlNetwork()
{
    // Set before joining, so running transfers abort at their next progress call instead of
    // running until their timeout.
    d->stopping = true;
    for (std::thread& t : d->threads) {
        if (t.joinable())
            t.join();
    }
    delete d;
    curl_global_cleanup();
}

void CurlNetwork::fetch(const QUrl& url, int timeoutMs, QObject* receiver,
                        std::function<void(const QByteArray& body)> done)
{
    const QByteArray address = url.toEncoded();
    // The guard becomes null if the receiver is deleted in the meantime, so done is skipped
    // instead of reaching a deleted object.
    QPointer<QObject> guard(receiver);
    d->start([this, address, timeoutMs, guard, done = std::move(done)] {
        Reply reply;
        bool ok = false;
        if (CURL* curl = curl_easy_init()) {
            curl_easy_setopt(curl, CURLOPT_URL, address.constData());
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            // A moved file is followed a few steps, and never off the web.
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
            curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            // HTTP answers of 400 and above fail the transfer, so an error page yields an empty
            // body.
            curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
            common(curl, timeoutMs, &d->stopping);
            const CURLcode code = curl_easy_perform(curl);
            // A write error caused by the kLimit cap counts as success; the start of the body is
            // delivered.
            ok = code == CURLE_OK || (code == CURLE_WRITE_ERROR && reply.full);
            curl_easy_cleanup(curl);
        }
        QByteArray body = ok ? reply.body : QByteArray();
        // Once the destructor has set stopping, the result is dropped and nothing is queued.
        if (!d->stopping)
            deliver([guard, done, body] {
                if (guard)
                    done(body);
            });
    });
}

void CurlNetwork::upload(const QString& localFile, const QUrl& remote, const QString& user, const QString& password,
                         int timeoutMs, QObject* receiver, std::function<void(const QString& error)> done)
{
    const QByteArray address = remote.toEncoded();
    const QByteArray path = QFile::encodeName(localFile);
    const QByteArray account = user.toUtf8();
    const QByteArray secret = password.toUtf8();
    QPointer<QObject> guard(receiver);
    d->start([this, address, path, account, secret, timeoutMs, guard, done = std::move(done)] {
        QString error;
        // Without an account or remote address, the file is never opened and no connection is
        // tried.
        if (account.isEmpty() || address.isEmpty()) {
            error = QStringLiteral("no message server is set up");
        } else if (FILE* file = std::fopen(path.constData(), "rb")) {
            if (CURL* curl = curl_easy_init()) {
                char message[CURL_ERROR_SIZE] = {};
                curl_easy_setopt(curl, CURLOPT_URL, address.constData());
                curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
                curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
                curl_easy_setopt(curl, CURLOPT_READDATA, file);
                curl_easy_setopt(curl, CURLOPT_USERNAME, account.constData());
                curl_easy_setopt(curl, CURLOPT_PASSWORD, secret.constData());
                // Encrypted where the server offers it.
                curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
                curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
                common(curl, timeoutMs, &d->stopping);
                const CURLcode result = curl_easy_perform(curl);
                // libcurl's detailed message when it wrote one, otherwise the generic text of the
                // result code.
                if (result != CURLE_OK)
                    error = QString::fromUtf8(message[0] ? message : curl_easy_strerror(result));
                curl_easy_cleanup(curl);
            } else {
                error = QStringLiteral("the transfer could not be set up");
            }
            std::fclose(file);
        } else {
            error = QStringLiteral("the message file could not be read");
        }
        if (!d->stopping)
            deliver([guard, done, error] {
                if (guard)
                    done(error);
            });
    });
}
