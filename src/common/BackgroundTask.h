#pragma once

#include <QEventLoop>
#include <QMetaObject>

#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

// Work that takes long (deriving a key costs half a second and more) runs on a thread of its own while the
// window thread goes on painting and answering timers; what the user types or clicks meanwhile waits, so no
// handler runs twice. The work must not touch anything the window thread uses.
class BackgroundTask
{
public:
    template <typename Work> static std::invoke_result_t<Work> run(Work&& work)
    {
        std::optional<std::invoke_result_t<Work>> result;
        QEventLoop loop;
        std::thread worker([&] {
            result.emplace(work());
            // Queued: it reaches the loop once it runs, however early the work is done.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        worker.join();
        return std::move(*result);
    }
};
