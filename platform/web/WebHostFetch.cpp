// The web build's requests: the host's own HTTP (node's http module, or the browser's fetch) runs
// them on its event loop, and their results reach the game through the same frame-thread hand-off,
// with the desktop's time-outs, size caps and failure texts. There are no threads here; this stands
// in for the workers and the watchdog.
#include "platform/web/WebWorkers.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <map>
#include <string>

namespace platform {
namespace {

struct Pending {
    std::shared_ptr<WebJob> job;
    std::string body;
    std::string error;
};

// Ordered by id, so a shut-down reports in the order requests were made.
std::map<int, Pending>& Jobs() {
    static std::map<int, Pending> jobs;
    return jobs;
}
int nextId = 0;

void Complete(int id, WebResult result) {
    auto it = Jobs().find(id);
    if (it == Jobs().end()) return;
    std::shared_ptr<WebJob> job = std::move(it->second.job);
    Jobs().erase(it);
    job->onDone(std::move(result));
}

// clang-format off
EM_JS(void, sprintway_web_start, (int id, const char* urlText, int connectMs, int readMs, int deadlineMs,
                                  double bodyCap, double headerCap, const char* methodText,
                                  const char* sendText, int sendLength, const char* typeText), {
    const url = UTF8ToString(urlText);
    const method = UTF8ToString(methodText);
    const send = HEAPU8.slice(sendText, sendText + sendLength);
    const headers = {"Accept-Encoding": "identity"};
    if (typeText && HEAPU8[typeText]) headers["Content-Type"] = UTF8ToString(typeText);
    const finish = (status, error, body) => {
        const bytes = body || new Uint8Array(0);
        const at = _sprintway_web_buffer(id, bytes.length);
        if (at) HEAPU8.set(bytes, at);
        const errorBytes = lengthBytesUTF8(error) + 1;
        const errorAt = _sprintway_web_error_buffer(id, errorBytes);
        stringToUTF8(error, errorAt, errorBytes);
        _sprintway_web_done(id, status);
    };
    const parsed = new URL(url);
    const where = parsed.hostname + ":" + (parsed.port || (parsed.protocol === "https:" ? 443 : 80));
    const capError = "body larger than " + bodyCap + " bytes";
    let done = false;
    const once = (status, error, body) => { if (!done) { done = true; finish(status, error, body); } };
    if (typeof process === "object" && typeof require === "function") {
        const http = require(parsed.protocol === "https:" ? "https" : "http");
        const start = Date.now();
        let request;
        const deadline = setTimeout(() => {
            once(0, "timed out (no complete answer within " + deadlineMs + " ms)");
            request.destroy();
        }, deadlineMs);
        request = http.request(url, {method: method, headers: headers, maxHeaderSize: headerCap,
                                     timeout: connectMs}, (response) => {
            const status = response.statusCode;
            const length = Number(response.headers["content-length"]);
            if (length > bodyCap) { once(status, capError); request.destroy(); return; }
            const chunks = [];
            let size = 0;
            response.setTimeout(readMs, () => { once(0, "timed out waiting for " + where); request.destroy(); });
            response.on("data", (chunk) => {
                size += chunk.length;
                if (size > bodyCap) { once(status, capError); request.destroy(); return; }
                chunks.push(chunk);
            });
            response.on("end", () => {
                clearTimeout(deadline);
                const body = new Uint8Array(Buffer.concat(chunks));
                once(status, status >= 200 && status <= 299 ? "" : "HTTP " + status, body);
            });
            response.on("aborted", () => once(0, "connection to " + where + " closed before the answer was complete"));
        });
        request.on("timeout", () => { once(0, "timed out connecting to " + where); request.destroy(); });
        request.on("error", (e) => {
            clearTimeout(deadline);
            if (e.code === "HPE_HEADER_OVERFLOW") once(0, "headers larger than " + headerCap + " bytes");
            else if (e.code === "ECONNRESET" && Date.now() - start < readMs)
                once(0, "connection to " + where + " closed before the answer was complete");
            else once(0, "could not connect to " + where + " (refused or unreachable)");
        });
        request.end(method === "GET" ? undefined : Buffer.from(send));
    } else {
        const controller = new AbortController();
        const deadline = setTimeout(() => {
            once(0, "timed out (no complete answer within " + deadlineMs + " ms)");
            controller.abort();
        }, deadlineMs);
        const init = {signal: controller.signal, method: method};
        if (method !== "GET") { init.body = send; if (headers["Content-Type"]) init.headers = {"Content-Type": headers["Content-Type"]}; }
        fetch(url, init).then(async (response) => {
            const body = new Uint8Array(await response.arrayBuffer());
            clearTimeout(deadline);
            if (body.length > bodyCap) once(response.status, capError);
            else once(response.status, response.ok ? "" : "HTTP " + response.status, body);
        }).catch(() => { clearTimeout(deadline); once(0, "could not connect to " + where + " (refused or unreachable)"); });
    }
});
// clang-format on

}  // namespace

extern "C" {
// Room for a finished request's body, filled by the host before it reports the end.
EMSCRIPTEN_KEEPALIVE char* sprintway_web_buffer(int id, int size) {
    auto it = Jobs().find(id);
    if (it == Jobs().end() || size <= 0) return nullptr;
    it->second.body.resize(size_t(size));
    return it->second.body.data();
}

EMSCRIPTEN_KEEPALIVE char* sprintway_web_error_buffer(int id, int size) {
    auto it = Jobs().find(id);
    if (it == Jobs().end() || size <= 0) return nullptr;
    it->second.error.assign(size_t(size), '\0');
    return it->second.error.data();
}

EMSCRIPTEN_KEEPALIVE void sprintway_web_done(int id, int status) {
    auto it = Jobs().find(id);
    if (it == Jobs().end()) return;  // aborted or shut down meanwhile
    WebResult result{status, it->second.error.c_str(), std::move(it->second.body)};
    if (it->second.job->aborted) result = WebResult{0, "aborted", {}};
    // An error status keeps its body, as on the desktop: the server says there what went wrong.
    if (status == 0 && !result.error.empty()) result.body.clear();
    Complete(id, std::move(result));
}
}

WebWorkers& WebWorkers::Instance() {
    static WebWorkers instance;
    return instance;
}

WebWorkers::~WebWorkers() {
    ShutDown();
}

void WebWorkers::Submit(std::shared_ptr<WebJob> job) {
    int id = ++nextId;
    const WebSettings& s = job->settings;
    std::string url = job->url.Origin() + job->url.target;
    const WebJob& j = *job;  // Pending keeps it alive
    Jobs()[id] = Pending{std::move(job), {}, {}};
    sprintway_web_start(id, url.c_str(), int(s.connectTimeout.count()), int(s.readTimeout.count()),
                        int(s.Deadline().count()), double(s.bodyCap), double(s.headerCap), j.method.c_str(),
                        j.body.data(), int(j.body.size()), j.contentType.c_str());
}

void WebWorkers::WakeWatchdog() {
    // An aborted job is dropped when its answer comes; the game has its result already.
}

void WebWorkers::ShutDown() {
    std::map<int, Pending> dropped;
    dropped.swap(Jobs());
    for (auto& [id, pending] : dropped)
        pending.job->onDone(WebResult{0, "shut down", {}});
}

}  // namespace platform
