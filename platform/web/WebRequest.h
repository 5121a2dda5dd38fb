// A plain GET request that game code polls from the frame loop: Get starts it, IsDone says when it
// has finished, then Error (empty on success) and Text hold the answer. The network work runs on a
// worker thread and its result lands through the frame-thread hand-off, so every field flips at once
// while the frame loop drains it: game code never sees half a result and needs no locks. Frame
// thread only. Dropping the last reference before it finishes is fine; the workers keep their own.
#pragma once

#include "platform/web/WebSettings.h"

#include <functional>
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

    // Any method, with a body. These are the SDK stand-ins' own traffic, not an input of the run: a
    // recording neither keeps nor replays them.
    struct Call {
        std::string method = "GET";
        std::string url;
        std::string body;
        std::string contentType;
    };
    static std::shared_ptr<WebRequest> Send(Call call, const WebSettings& settings);

    // What Get's requests answered, for a run's recording: each as the frame loop receives it,
    // numbered from 0 in the order the requests were made. A replay asks no network: its answers are
    // fed back by number, and reach their requests at the next frame's hand-off, as the real ones did.
    struct Answer {
        long status = 0;
        std::string error;
        std::string body;
    };
    static void SetAnswerListener(std::function<void(int index, const Answer&)> listener);
    static void SetReplaying(bool replaying);
    static void FeedAnswer(int index, Answer answer);

    // Cuts every request still out ("aborted"), drops queued ones ("shut down") and joins the worker
    // threads; the run's requests count from 0 again, and recording or replaying ends. The app calls
    // it before exit; it also runs at static destruction. A later Get starts the workers again.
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
    static std::shared_ptr<WebRequest> Start(Call call, const WebSettings& settings, int runIndex);
    void Finish(WebResult result, bool handedOver);

    std::string url;
    std::string method = "GET";
    int runIndex = -1;  // the number of a request of the run; -1 for the stand-ins' own
    std::weak_ptr<WebJob> job;
    bool done = false;
    long status = 0;
    std::string error;
    std::string text;
};

}  // namespace platform
