#include "platform/web/WebRequest.h"

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/web/WebJob.h"
#include "platform/web/WebWorkers.h"

namespace platform {

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return Get(std::move(url), WebSettings::Defaults());
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, const WebSettings& settings) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
    std::optional<WebUrl> parsed = WebUrl::Parse(request->url);
    if (!parsed) {
        WebResult result{0, "unsupported URL \"" + request->url + "\"", {}};
        MainThread::Post([request, result]() mutable { request->Finish(std::move(result)); });
        return request;
    }

    auto job = std::make_shared<WebJob>();
    job->url = std::move(*parsed);
    job->settings = settings;
    job->deadline = std::chrono::steady_clock::now() + settings.Deadline();
    // The job holds the request until its result is posted; the request holds the job only weakly,
    // so neither keeps the other alive past the hand-off.
    job->onDone = [request](WebResult result) {
        MainThread::Post(
            [request, result = std::move(result)]() mutable { request->Finish(std::move(result)); });
    };
    request->job = job;
    WebWorkers::Instance().Submit(std::move(job));
    return request;
}

void WebRequest::ShutDown() {
    WebWorkers::Instance().ShutDown();
}

void WebRequest::Abort() {
    if (done) return;
    if (auto running = job.lock()) {
        running->aborted = true;
        WebWorkers::Instance().WakeWatchdog();
    }
    Finish(WebResult{0, "aborted", {}});
}

void WebRequest::Finish(WebResult result) {
    // An aborted request has already finished; what its worker fetched afterwards is dropped.
    if (done) return;
    done = true;
    // The game only learns that a request failed, not why; the log keeps the reason.
    if (!result.error.empty()) Log::Warning("GET {} failed: {}", url, result.error);
    status = result.status;
    error = std::move(result.error);
    text = std::move(result.body);
    job.reset();
}

}  // namespace platform
