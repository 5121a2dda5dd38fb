// SIGTERM and SIGINT blocked in the calling thread, so that one thread takes them with sigwait and
// stopping a server never runs inside a signal handler. Call it before any thread starts: every
// thread inherits the mask.
#pragma once

#include <pthread.h>
#include <signal.h>

namespace serverbase {

inline sigset_t BlockStopSignals() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    return stopSignals;
}

}  // namespace serverbase
