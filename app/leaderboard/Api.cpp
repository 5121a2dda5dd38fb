#include "app/leaderboard/Api.h"

#include "app/leaderboard/Names.h"
#include "app/leaderboard/Periods.h"
#include "app/leaderboard/RunFile.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>

namespace leaderboard {
namespace {

using nlohmann::json;
using serverbase::Request;
using serverbase::Response;

bool IsRoad(const std::string& road) {
    return road == "City" || road == "Village" || road == "Hutor";
}

bool ParseInt(std::string_view text, int64_t& out) {
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && failure == std::errc() && end == text.data() + text.size();
}

Response TooMany(int seconds, const std::string& message) {
    Response answer = Response::Error(429, message);
    answer.headers.push_back({"Retry-After", std::to_string(seconds)});
    return answer;
}

Response Answer(int status, const json& body) {
    Response answer = Response::Json(status, body);
    answer.headers.push_back({"Cache-Control", "no-store"});
    return answer;
}

}  // namespace

ApiClocks ApiClocks::System() {
    using namespace std::chrono;
    return {[] { return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(); },
            [] { return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count(); }};
}

Api::Api(Store& store, ApiLimits limits, ApiClocks clocks)
    : store_(store),
      limits_(limits),
      clocks_(std::move(clocks)),
      requests_(limits.requestsPerSecond, limits.requestBurst),
      submits_(limits.submitsPerMinute / 60.0, limits.submitBurst) {}

void Api::Install(serverbase::HttpServer& server) {
    // The game's web page calls from its own origin; nothing here is private to a page.
    server.AllowOrigin("*");
    auto handle = [this](const Request& request) { return Handle(request); };
    server.Route("POST", "/v1/runs", handle);
    server.Route("GET", "*", handle);
}

Response Api::Handle(const Request& request) {
    if (int wait = requests_.Take(request.clientAddress, clocks_.steadyMs()))
        return TooMany(wait, "Too many requests; please wait a moment.");
    try {
        const std::string& path = request.path;
        const bool get = request.method == "GET" || request.method == "HEAD";
        if (request.method == "POST" && path == "/v1/runs") return Submit(request);
        if (get && path == "/v1/top") return Top(request);
        if (get && path == "/v1/player") return PlayerOf(request);
        constexpr std::string_view runs = "/v1/runs/";
        if (get && path.rfind(runs, 0) == 0) return RunStatus(path.substr(runs.size()));
        return Response::Error(404, "There is nothing here.");
    } catch (const StoreError& error) {
        std::fprintf(stderr, "leaderboard: %s\n", error.what());
        return Response::Error(503, "The leaderboard is not available right now; please try again later.");
    }
}

Response Api::Submit(const Request& request) {
    json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        return Response::Error(400, "The request is not a JSON object.");
    const json& road = body["road"];
    const json& name = body["name"];
    const json& score = body["score"];
    const json& run = body["run"];
    if (!road.is_string() || !IsRoad(road.get<std::string>()))
        return Response::Error(400, "The road must be City, Village or Hutor.");
    if (!name.is_string()) return Response::Error(400, "Please enter a name.");
    if (!score.is_number_integer() || score.get<int64_t>() < 0 || score.get<int64_t>() > 2'000'000'000)
        return Response::Error(400, "The score must be a whole number.");
    if (!run.is_string()) return Response::Error(400, "The run's recording is missing.");
    std::string error;
    std::optional<std::string> checked = CheckName(name.get<std::string>(), error);
    if (!checked) return Response::Error(400, error);
    const std::string& text = run.get_ref<const std::string&>();
    if (text.size() > limits_.maxRunBytes) return Response::Error(413, "The run is too long to be checked.");
    const RunSummary summary = Summarise(text);
    if (!summary.looksLikeRecording || !IsCleanUtf8(text))
        return Response::Error(400, "That is not a recorded run.");
    if (!summary.road.empty() && summary.road != road.get<std::string>())
        return Response::Error(400, "The run was recorded on another road.");

    if (int wait = submits_.Take(request.clientAddress, clocks_.steadyMs()))
        return TooMany(wait, "Too many runs sent; please wait a moment.");
    if (store_.PendingFrom(request.clientAddress, limits_.maxPendingPerAddress) >=
        limits_.maxPendingPerAddress)
        return TooMany(60, "Your earlier runs are still being checked; please try again later.");
    NewRun entry{road.get<std::string>(), *checked,        score.get<int64_t>(), text,
                 request.clientAddress,   clocks_.wallMs()};
    const int64_t id = store_.Submit(entry);
    return Answer(202, {{"id", id}, {"status", "pending"}});
}

Response Api::RunStatus(const std::string& idText) {
    int64_t id = 0;
    if (!ParseInt(idText, id) || id <= 0) return Response::Error(404, "There is no such run.");
    std::optional<RunRecord> record = store_.Get(id);
    if (!record) return Response::Error(404, "There is no such run.");
    json body = {{"id", record->id}, {"status", record->status}, {"score", record->score}};
    if (record->status == "refused") body["reason"] = record->reason;
    return Answer(200, body);
}

Response Api::Top(const Request& request) {
    const std::string road = request.Query("road");
    if (!IsRoad(road)) return Response::Error(400, "The road must be City, Village or Hutor.");
    std::string period = request.Query("period");
    if (period.empty()) period = "all";
    if (period != "all" && period != "day" && period != "week")
        return Response::Error(400, "The period must be all, day or week.");
    int64_t limit = 10;
    if (request.query.count("limit") &&
        (!ParseInt(request.Query("limit"), limit) || limit < 1 || limit > 100))
        return Response::Error(400, "The limit must be a whole number from 1 to 100.");
    const int64_t now = clocks_.wallMs();
    const Period day = DayOf(now), week = WeekOf(now);
    const int64_t since = period == "day" ? day.startMs : period == "week" ? week.startMs : INT64_MIN;
    json entries = json::array();
    for (const BoardEntry& entry : store_.Top(road, since, int(limit)))
        entries.push_back({{"rank", entry.rank}, {"name", entry.name}, {"score", entry.score}});
    return Answer(
        200,
        {{"road", road}, {"period", period}, {"day", day.label}, {"week", week.label}, {"entries", entries}});
}

Response Api::PlayerOf(const Request& request) {
    const std::string road = request.Query("road");
    if (!IsRoad(road)) return Response::Error(400, "The road must be City, Village or Hutor.");
    std::string error;
    std::optional<std::string> name = CheckName(request.Query("name"), error);
    if (!name) return Response::Error(400, error);
    const PlayerStanding standing = store_.Player(road, *name);
    json body = {
        {"name", *name}, {"road", road}, {"best", nullptr}, {"rank", nullptr}, {"pending", standing.pending}};
    if (standing.best) body["best"] = *standing.best;
    if (standing.rank) body["rank"] = *standing.rank;
    return Answer(200, body);
}

}  // namespace leaderboard
