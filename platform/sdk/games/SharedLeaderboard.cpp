#include "platform/sdk/games/SharedLeaderboard.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Time.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/games/LeaderboardOverlay.h"
#include "platform/web/WebRequest.h"

namespace platform {
namespace {

using Request = std::shared_ptr<WebRequest>;
using Json = nlohmann::json;

struct State {
    std::vector<SharedLeaderboard::Submission> submissions;
    std::vector<Request> sends;  // by submission
    std::vector<Request> polls;  // by submission
    SharedBoardView view;
    std::string name;
    bool open = false;
    Request top, own;
    std::string topPeriod;  // what `top` asked for
    double nextFetch = 0;
};

State& S() {
    static State state;
    return state;
}

std::string Base() {
    std::string url = BuildSettings::GetString(settings::kLeaderboardUrl);
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

std::string Query(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            out += char(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

Request Fetch(const std::string& path) {
    WebRequest::Call call;
    call.url = Base() + path;
    return WebRequest::Send(std::move(call), WebSettings::Defaults());
}

// The body as JSON, or null when it is none.
Json Parse(const WebRequest& r) {
    Json j = Json::parse(r.Text(), nullptr, false);
    return j.is_discarded() || !j.is_object() ? Json() : j;
}

// The server's own sentence for an error, or the transport's.
std::string Reason(const WebRequest& r) {
    Json j = Parse(r);
    if (j.contains("error") && j["error"].is_string()) return j["error"].get<std::string>();
    return r.Error();
}

bool Answered(const WebRequest& r) {
    return r.Status() != 0;
}

void NoteReach(const WebRequest& r) {
    S().view.unreachable = !Answered(r);
}

void Send(size_t i) {
    State& s = S();
    const SharedLeaderboard::Submission& sub = s.submissions[i];
    Json body = {{"road", sub.road}, {"name", sub.name}, {"score", sub.score}, {"run", sub.run}};
    WebRequest::Call call;
    call.method = "POST";
    call.url = Base() + "/v1/runs";
    // A name or setting that is not UTF-8 is sent with replacement characters rather than not at all.
    call.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
    call.contentType = "application/json";
    s.sends[i] = WebRequest::Send(std::move(call), WebSettings::Defaults());
}

void Sent(size_t i, double now) {
    State& s = S();
    SharedLeaderboard::Submission& sub = s.submissions[i];
    const WebRequest& r = *s.sends[i];
    NoteReach(r);
    Json j = Parse(r);
    if (r.Error().empty() && j.contains("id") && j["id"].is_number_integer()) {
        sub.id = j["id"].get<long>();
        sub.status =
            j.contains("status") && j["status"].is_string() ? j["status"].get<std::string>() : "pending";
        std::string().swap(sub.run);  // the server has it: a long session's text need not stay
        Log::Info("Shared leaderboard: run {} of {} on {} ({} points) is {}", sub.id, sub.name, sub.road,
                  sub.score, sub.status);
        s.nextFetch = now;
        return;
    }
    long status = r.Status();
    // A server that is busy, rate-limited or down may take the same run later; anything else it
    // refused for good.
    if (status == 0 || status == 429 || status >= 500) {
        sub.retryAt = now + SharedLeaderboard::kRetrySeconds * (status == 429 ? 2 : 1);
        return;
    }
    sub.gaveUp = true;
    sub.status = "refused";
    sub.reason = Reason(r);
    std::string().swap(sub.run);
    Log::Warning("Shared leaderboard: the run was not taken: {}", sub.reason);
}

void Polled(size_t i) {
    State& s = S();
    SharedLeaderboard::Submission& sub = s.submissions[i];
    const WebRequest& r = *s.polls[i];
    NoteReach(r);
    Json j = Parse(r);
    if (!r.Error().empty() || !j.contains("status") || !j["status"].is_string()) return;
    std::string status = j["status"].get<std::string>();
    if (status == sub.status) return;
    sub.status = status;
    sub.reason = j.contains("reason") && j["reason"].is_string() ? j["reason"].get<std::string>() : "";
    Log::Info("Shared leaderboard: run {} is {}", sub.id, status);
    s.nextFetch = 0;  // the board may have changed
}

void TookTop(const WebRequest& r, const std::string& period) {
    SharedBoardView& v = S().view;
    NoteReach(r);
    Json j = Parse(r);
    // An answer for a period the player has left since is not shown.
    if (period != v.period) return;
    if (!r.Error().empty() || !j.contains("entries") || !j["entries"].is_array()) return;
    v.rows.clear();
    for (const Json& e : j["entries"]) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("score") ||
            !e["score"].is_number_integer())
            continue;
        LeaderboardRow row;
        row.rank = e.contains("rank") && e["rank"].is_number_integer() ? e["rank"].get<int>()
                                                                       : int(v.rows.size()) + 1;
        row.playerName = e["name"].get<std::string>();
        row.playerId = row.playerName;
        row.score = e["score"].get<std::int64_t>();
        v.rows.push_back(std::move(row));
        if (v.rows.size() >= size_t(SharedLeaderboard::kRows)) break;
    }
    v.loaded = true;
}

void TookOwn(const WebRequest& r) {
    SharedBoardView& v = S().view;
    NoteReach(r);
    Json j = Parse(r);
    if (!r.Error().empty() || j.is_null()) return;
    v.ownKnown = true;
    v.hasBest = j.contains("best") && j["best"].is_number_integer();
    v.ownBest = v.hasBest ? j["best"].get<std::int64_t>() : 0;
    v.ownRank = j.contains("rank") && j["rank"].is_number_integer() ? j["rank"].get<int>() : 0;
    v.pending = j.contains("pending") && j["pending"].is_number_integer() ? j["pending"].get<int>() : 0;
}

// What this player sent on the open road and the server has not settled yet.
int LocalPending() {
    const State& s = S();
    int n = 0;
    for (const auto& sub : s.submissions)
        if (sub.road == s.view.road && sub.name == s.name && !sub.gaveUp &&
            (sub.status.empty() || sub.status == "pending"))
            ++n;
    return n;
}

void Refusal() {
    State& s = S();
    s.view.lastRefused = false;
    s.view.refusedReason.clear();
    for (auto it = s.submissions.rbegin(); it != s.submissions.rend(); ++it) {
        if (it->road != s.view.road || it->name != s.name) continue;
        if (it->status == "refused") {
            s.view.lastRefused = true;
            s.view.refusedReason = it->reason;
        }
        break;
    }
}

}  // namespace

bool SharedLeaderboard::Enabled() {
    return !Base().empty();
}

void SharedLeaderboard::Submit(std::string road, std::string name, std::int64_t score, std::string run) {
    State& s = S();
    Submission sub;
    sub.road = std::move(road);
    sub.name = std::move(name);
    sub.score = score;
    sub.run = std::move(run);
    s.submissions.push_back(std::move(sub));
    s.sends.emplace_back();
    s.polls.emplace_back();
}

void SharedLeaderboard::Open(std::string road, std::string name) {
    State& s = S();
    s.view = {};
    s.view.road = std::move(road);
    s.name = std::move(name);
    s.open = true;
    s.top.reset();
    s.own.reset();
    s.nextFetch = 0;
}

void SharedLeaderboard::ShowPeriod(std::string period) {
    State& s = S();
    if (!s.open || period == s.view.period) return;
    if (period != "all" && period != "day" && period != "week") return;
    s.view.period = std::move(period);
    s.view.rows.clear();
    s.view.loaded = false;
    if (s.top) s.top->Abort();
    s.top.reset();
    if (s.own) s.own->Abort();
    s.own.reset();
    s.nextFetch = 0;
}

void SharedLeaderboard::Update() {
    State& s = S();
    if (s.submissions.empty() && !s.open) return;
    const double now = Time::RealTime();
    if (s.open && !LeaderboardOverlay::State().visible) s.open = false;
    for (size_t i = 0; i < s.submissions.size(); ++i) {
        Submission& sub = s.submissions[i];
        if (s.sends[i] && s.sends[i]->IsDone()) {
            Sent(i, now);
            s.sends[i].reset();
        }
        if (s.polls[i] && s.polls[i]->IsDone()) {
            Polled(i);
            s.polls[i].reset();
        }
        if (!s.sends[i] && sub.id < 0 && !sub.gaveUp && now >= sub.retryAt) Send(i);
    }
    if (!s.open) return;
    if (s.top && s.top->IsDone()) {
        TookTop(*s.top, s.topPeriod);
        s.top.reset();
    }
    if (s.own && s.own->IsDone()) {
        TookOwn(*s.own);
        s.own.reset();
    }
    s.view.pending = std::max(s.view.pending, LocalPending());
    Refusal();
    if (s.top || s.own || now < s.nextFetch) return;
    // Asked again only while something can still change: a run being checked, or no answer yet.
    bool settled = s.view.loaded && !s.view.unreachable && LocalPending() == 0 && s.view.pending == 0;
    if (settled && s.nextFetch > 0) return;
    s.topPeriod = s.view.period;
    s.top = Fetch(fmt::format("/v1/top?road={}&period={}&limit={}", Query(s.view.road), s.topPeriod, kRows));
    s.own = Fetch(fmt::format("/v1/player?road={}&name={}", Query(s.view.road), Query(s.name)));
    for (size_t i = 0; i < s.submissions.size(); ++i)
        if (s.submissions[i].id >= 0 && s.submissions[i].status == "pending" && !s.polls[i])
            s.polls[i] = Fetch(fmt::format("/v1/runs/{}", s.submissions[i].id));
    s.nextFetch = now + kPollSeconds;
}

void SharedLeaderboard::FinishSending(double seconds) {
#ifdef __EMSCRIPTEN__
    // One thread: the browser answers only once this returns, and a page is not closed this way.
    (void)seconds;
#else
    State& s = S();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto sending = [&] {
        for (size_t i = 0; i < s.submissions.size(); ++i)
            if (s.sends[i] ||
                (s.submissions[i].id < 0 && !s.submissions[i].gaveUp && s.submissions[i].retryAt == 0))
                return true;
        return false;
    };
    while (sending() && std::chrono::steady_clock::now() < end) {
        MainThread::Drain();
        Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
#endif
}

const SharedBoardView& SharedLeaderboard::View() {
    return S().view;
}

const std::vector<SharedLeaderboard::Submission>& SharedLeaderboard::Submissions() {
    return S().submissions;
}

void SharedLeaderboard::Reset() {
    State& s = S();
    for (auto* list : {&s.sends, &s.polls})
        for (Request& r : *list)
            if (r) r->Abort();
    for (Request* r : {&s.top, &s.own})
        if (*r) (*r)->Abort();
    s = State();
}

}  // namespace platform
