#include "tests/game/FakeLeaderboard.h"

#include <algorithm>
#include <chrono>
#include <map>

#include <nlohmann/json.hpp>

namespace testing_support {

using Json = nlohmann::json;

namespace {
const char* kNonsense =
    R"({"id":"seventeen","status":7,"reason":[1],"entries":[{"name":3,"score":"many"},5,null],)"
    R"("best":"lots","rank":{},"pending":"some"})";
}

FakeLeaderboard::FakeLeaderboard() {
    server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        if (!nonsense_) return httplib::Server::HandlerResponse::Unhandled;
        res.status = 202;
        res.set_content(kNonsense, "application/json");
        return httplib::Server::HandlerResponse::Handled;
    });
    server_.Post("/v1/runs", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        res.set_header("Access-Control-Allow-Origin", "*");
        if (refuseStatus_ != 0) {
            res.status = refuseStatus_;
            res.set_content(Json{{"error", refuseError_}}.dump(), "application/json");
            refuseStatus_ = 0;
            return;
        }
        Json body = Json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.contains("run")) {
            res.status = 400;
            res.set_content(R"({"error":"That is not a run."})", "application/json");
            return;
        }
        Run run;
        run.id = long(runs_.size()) + 17;
        run.road = body.value("road", "");
        run.name = body.value("name", "");
        run.score = body.value("score", 0LL);
        run.run = body.value("run", "");
        runs_.push_back(run);
        res.status = 202;
        res.set_content(Json{{"id", run.id}, {"status", "pending"}}.dump(), "application/json");
    });
    server_.Get(R"(/v1/runs/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        long id = std::stol(req.matches[1]);
        for (const Run& run : runs_)
            if (run.id == id) {
                Json j = {{"id", id}, {"status", run.status}, {"score", run.score}};
                if (run.status == "refused") j["reason"] = run.reason;
                res.set_content(j.dump(), "application/json");
                return;
            }
        res.status = 404;
        res.set_content(R"({"error":"No such run."})", "application/json");
    });
    server_.Get("/v1/top", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        std::string road = req.get_param_value("road");
        int limit = req.has_param("limit") ? std::stoi(req.get_param_value("limit")) : 10;
        Json entries = Json::array();
        int rank = 0;
        for (const Entry& e : Board(road, req.get_param_value("period"))) {
            if (++rank > limit) break;
            entries.push_back({{"rank", rank}, {"name", e.name}, {"score", e.score}});
        }
        Json j = {{"road", road},
                  {"period", req.get_param_value("period")},
                  {"day", "2027-01-03"},
                  {"week", "2026-W53"},
                  {"entries", entries}};
        res.set_content(j.dump(), "application/json");
    });
    server_.Get("/v1/player", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        std::string road = req.get_param_value("road"), name = req.get_param_value("name");
        Json j = {{"name", name}, {"road", road}, {"best", nullptr}, {"rank", nullptr}, {"pending", 0}};
        int rank = 0;
        for (const Entry& e : Board(road)) {
            ++rank;
            if (e.name == name) {
                j["best"] = e.score;
                j["rank"] = rank;
                break;
            }
        }
        int pending = 0;
        for (const Run& run : runs_)
            pending += run.road == road && run.name == name && run.status == "pending";
        j["pending"] = pending;
        res.set_content(j.dump(), "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
}

FakeLeaderboard::~FakeLeaderboard() {
    // stop() only works once the listen loop runs.
    for (int i = 0; i < 1000 && !server_.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_.stop();
    thread_.join();
}

void FakeLeaderboard::AddEntry(const std::string& road, const std::string& name, long long score,
                               const std::string& when) {
    std::lock_guard lock(mutex_);
    entries_.push_back({road, name, score, when});
}

void FakeLeaderboard::Settle(long id, const std::string& status, const std::string& reason) {
    std::lock_guard lock(mutex_);
    for (Run& run : runs_)
        if (run.id == id) {
            run.status = status;
            run.reason = reason;
        }
}

void FakeLeaderboard::RefuseNext(int status, const std::string& error) {
    std::lock_guard lock(mutex_);
    refuseStatus_ = status;
    refuseError_ = error;
}

void FakeLeaderboard::AnswerNonsense() {
    std::lock_guard lock(mutex_);
    nonsense_ = true;
}

std::vector<FakeLeaderboard::Run> FakeLeaderboard::Runs() {
    std::lock_guard lock(mutex_);
    return runs_;
}

std::vector<FakeLeaderboard::Entry> FakeLeaderboard::Board(const std::string& road,
                                                           const std::string& period) {
    auto counts = [&](const std::string& when) {
        return period == "day" ? when == "day" : period == "week" ? when != "all" : true;
    };
    std::map<std::string, long long> best;
    for (const Entry& e : entries_)
        if (e.road == road && counts(e.when)) best[e.name] = std::max(best[e.name], e.score);
    for (const Run& run : runs_)
        if (run.road == road && run.status == "accepted")
            best[run.name] = std::max(best[run.name], run.score);
    std::vector<Entry> out;
    for (auto& [name, score] : best)
        out.push_back({road, name, score, period});
    std::stable_sort(out.begin(), out.end(),
                     [](const Entry& a, const Entry& b) { return a.score > b.score; });
    return out;
}

}  // namespace testing_support
