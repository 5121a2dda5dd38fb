#include "tests/leaderboard/LeaderboardTestSupport.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace leaderboard_test {
namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "leaderboard-test-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::unique_ptr<leaderboard::Store> Where::Open() const {
    return leaderboard::OpenStore(db, dataDir);
}

Where FreshStore(const std::string& kind, const TempDir& dir) {
    Where where;
    where.kind = kind;
    where.dataDir = dir.path;
    if (kind == "sqlite") return where;
    std::string url;
    std::istringstream state(ReadText(LEADERBOARD_TEST_DIR "/pg.state"));
    for (std::string line; std::getline(state, line);) {
        if (line.rfind("url=", 0) == 0) url = line.substr(4);
        if (line.rfind("skip=", 0) == 0) where.skip = "PostgreSQL tests skipped: " + line.substr(5);
    }
    if (url.empty() && where.skip.empty())
        where.skip = "PostgreSQL tests skipped: the test cluster was not started (run them through ctest)";
    if (!where.skip.empty()) return where;
    // Each test in a schema of its own, so tests run side by side in one cluster.
    static std::atomic<int> counter{0};
    const std::string schema = "t" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    PGconn* admin = PQconnectdb(url.c_str());
    if (PQstatus(admin) != CONNECTION_OK) {
        where.skip = std::string("the test cluster does not answer: ") + PQerrorMessage(admin);
        PQfinish(admin);
        return where;
    }
    PQclear(PQexec(admin, ("DROP SCHEMA IF EXISTS " + schema + " CASCADE").c_str()));
    PGresult* made = PQexec(admin, ("CREATE SCHEMA " + schema).c_str());
    const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
    PQclear(made);
    PQfinish(admin);
    if (!ok) where.skip = "cannot make a schema in the test cluster";
    where.db = url + "?options=-csearch_path%3D" + schema;
    return where;
}

std::string BotRun() {
    return ReadText(LEADERBOARD_TEST_DIR "/bot-run.rec");
}

int64_t BotRunScore() {
    std::istringstream trace(ReadText(LEADERBOARD_TEST_DIR "/bot-run.trace"));
    std::string last;
    for (std::string line; std::getline(trace, line);)
        last = line;
    nlohmann::json frame = nlohmann::json::parse(last, nullptr, false);
    if (frame.is_discarded() || !frame.value("isGameOver", false)) return -1;
    return int64_t(std::trunc(frame.value("score", -1.0)));
}

}  // namespace leaderboard_test
