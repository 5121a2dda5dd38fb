// The limits every web request runs under. The app sets Defaults() at start-up from its build
// settings; a request copies them when it is made, so a later change only affects later requests.
#pragma once

#include <chrono>
#include <cstddef>

namespace platform {

struct WebSettings {
    // The longest connect or read time-out a build setting may ask for.
    static constexpr int kMaxTimeoutMs = 10 * 60 * 1000;

    std::chrono::milliseconds connectTimeout{3000};
    // The longest silence allowed between two pieces of the answer.
    std::chrono::milliseconds readTimeout{5000};
    // Added to the two timeouts to give the whole-request deadline, so a server that trickles
    // bytes can't hold a request open.
    std::chrono::milliseconds grace{1000};
    // A longer body ends the request with an error; nothing past the cap is kept.
    std::size_t bodyCap = 64 * 1024;
    // The same for the status line and headers together: the web library keeps every header line
    // it reads, so a server that never ends them would otherwise fill the memory.
    std::size_t headerCap = 64 * 1024;

    std::chrono::milliseconds Deadline() const { return connectTimeout + readTimeout + grace; }

    // Frame thread only.
    static WebSettings& Defaults() {
        static WebSettings settings;
        return settings;
    }
};

}  // namespace platform
