// A plain GET request that game code polls from the frame loop: Get starts it, IsDone says when it
// has finished, then Error (empty on success) and Text hold the answer. The network work runs on a
// worker thread and its result lands through the frame-thread hand-off, so every field flips at once
// while the frame loop drains it: game code never sees half a result and needs no locks. Frame
// thread only. Dropping the last reference before it finishes is fine; the workers keep their own.
#pragma once

#include "platform/web/WebSettings.h"

#include <memory>
#include <string>

namespace platform {

struct WebJob;
struct WebResult;

class WebRequest {
  public:
    // Uses WebSettings::Defaults(). A URL that isn't http:// or https:// still finishes (with an
    // error) through the hand-off, on a later frame like any other.
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Get(std::string url, const WebSettings& settings);

    // Cuts every request still out ("aborted"), drops queued ones ("shut down") and joins the worker
    // threads. The app calls it before exit; it also runs at static destruction. A later Get starts
    // the workers again.
    static void ShutDown();

    bool IsDone() const { return done; }
    // Empty on success; a short human text otherwise ("HTTP 500", "timed out ...").
    const std::string& Error() const { return error; }
    // The body, also with an error status. Empty after a failure without an answer.
    const std::string& Text() const { return text; }
    // The HTTP status, or 0 when no answer arrived.
    long Status() const { return status; }
    const std::string& Url() const { return url; }

    // Finishes it now with the error "aborted" and frees its worker soon. Nothing once done.
    void Abort();

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

  private:
    explicit WebRequest(std::string url) : url(std::move(url)) {}
    void Finish(WebResult result);

    std::string url;
    std::weak_ptr<WebJob> job;
    bool done = false;
    long status = 0;
    std::string error;
    std::string text;
};

}  // namespace platform
