#include "platform/web/WebRequest.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/web/WebJob.h"
#include "platform/web/WebWorkers.h"

namespace platform {

namespace {

int runRequests = 0;
std::function<void(int, const WebRequest::Answer&)> answerListener;
bool replaying = false;
// A replay's requests, by number, until their answer is fed.
std::map<int, std::weak_ptr<WebRequest>> waitingForAnswer;

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return Get(std::move(url), WebSettings::Defaults());
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, const WebSettings& settings) {
    Call call;
    call.url = std::move(url);
    return Start(std::move(call), settings, runRequests++);
}

std::shared_ptr<WebRequest> WebRequest::Send(Call call, const WebSettings& settings) {
    return Start(std::move(call), settings, -1);
}

std::shared_ptr<WebRequest> WebRequest::Start(Call call, const WebSettings& settings, int runIndex) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(call.url)));
    request->method = call.method;
    request->runIndex = runIndex;
    if (replaying && runIndex >= 0) {
        waitingForAnswer[runIndex] = request;
        return request;
    }
    std::optional<WebUrl> parsed = WebUrl::Parse(request->url);
    if (!parsed) {
        WebResult result{0, "unsupported URL \"" + request->url + "\"", {}};
        MainThread::Post([request, result]() mutable { request->Finish(std::move(result), true); });
        return request;
    }

    auto job = std::make_shared<WebJob>();
    job->url = std::move(*parsed);
    job->method = std::move(call.method);
    job->body = std::move(call.body);
    job->contentType = std::move(call.contentType);
    job->settings = settings;
    job->deadline = std::chrono::steady_clock::now() + settings.Deadline();
    // The job holds the request until its result is posted; the request holds the job only weakly,
    // so neither keeps the other alive past the hand-off.
    job->onDone = [request](WebResult result) {
        MainThread::Post(
            [request, result = std::move(result)]() mutable { request->Finish(std::move(result), true); });
    };
    request->job = job;
    WebWorkers::Instance().Submit(std::move(job));
    return request;
}

void WebRequest::SetAnswerListener(std::function<void(int index, const Answer&)> listener) {
    answerListener = std::move(listener);
}

void WebRequest::SetReplaying(bool on) {
    replaying = on;
}

void WebRequest::FeedAnswer(int index, Answer answer) {
    auto it = waitingForAnswer.find(index);
    if (it == waitingForAnswer.end()) return;
    std::shared_ptr<WebRequest> request = it->second.lock();
    waitingForAnswer.erase(it);
    if (!request) return;
    WebResult result{answer.status, std::move(answer.error), std::move(answer.body)};
    MainThread::Post(
        [request, result = std::move(result)]() mutable { request->Finish(std::move(result), true); });
}

void WebRequest::ShutDown() {
    WebWorkers::Instance().ShutDown();
    runRequests = 0;
    answerListener = nullptr;
    replaying = false;
    waitingForAnswer.clear();
}

void WebRequest::Abort() {
    if (done) return;
    if (auto running = job.lock()) {
        running->aborted = true;
        WebWorkers::Instance().WakeWatchdog();
    }
    Finish(WebResult{0, "aborted", {}}, false);
}

void WebRequest::Finish(WebResult result, bool handedOver) {
    // An aborted request has already finished; what its worker fetched afterwards is dropped.
    if (done) return;
    done = true;
    // The game only learns that a request failed, not why; the log keeps the reason.
    if (!result.error.empty()) Log::Warning("{} {} failed: {}", method, url, result.error);
    // An abort is the game's own doing, and a replay repeats it.
    if (handedOver && runIndex >= 0 && answerListener)
        answerListener(runIndex, Answer{result.status, result.error, result.body});
    status = result.status;
    error = std::move(result.error);
    text = std::move(result.body);
    job.reset();
}

}  // namespace platform
