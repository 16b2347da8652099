/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop through a socket pair. The
 * handler only writes one byte into one end. A notifier on the other end reads that byte and runs
 * the stored callback. The constructor makes the pair and installs the handlers; the destructor
 * puts back the default actions, then closes the pair.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Both ends of the socket pair; -1 while no pair is open. The signal handler can reach only global
// state.
int g_pipe[2] = {-1, -1};

extern "C" void onSignal(int)
{
    const char byte = 1;
    // A single write is all the handler does; the work itself waits for the notifier on the event
    // loop.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onRequest, QObject* parent)
    : QObject(parent), m_onRequest(std::move(onRequest))
{
    // If the pair cannot be made, no handler is installed, so the signals keep their default
    // action and the callback never runs.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    // Each byte read gives one call, so two signals delivered give two calls.
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(g_pipe[0], &byte, 1);
        if (m_onRequest)
            m_onRequest();
    });

    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART restarts system calls that the signal interrupted, instead of failing them.
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    struct sigaction action
    {
    };
    // The handlers go back to their defaults before the pair is closed, so a late signal never
    // writes to a closed descriptor.
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
    if (g_pipe[0] >= 0) {
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
    }
}
