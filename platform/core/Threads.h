// Whether this build has threads. The web build has one: work that the desktop hands to other threads
// (bursts of work, the SDK stand-ins' callbacks, web requests) runs inline or from the host's event
// loop there, behind the same interfaces. This is the one place that knows.
#pragma once

namespace platform {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace platform
