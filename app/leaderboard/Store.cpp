#include "app/leaderboard/Store.h"

#include <algorithm>
#include <filesystem>

namespace leaderboard {

std::string WithoutPassword(const std::string& connection) {
    std::string out = connection;
    // URI form: scheme://user:password@host...
    if (auto scheme = out.find("://"); scheme != std::string::npos) {
        const size_t start = scheme + 3;
        // The last '@' before the path: a password may hold one unescaped.
        const size_t end = std::min(out.find_first_of("/?", start), out.size());
        const size_t at = out.rfind('@', end - 1);
        const size_t colon = out.find(':', start);
        if (at != std::string::npos && at >= start && colon != std::string::npos && colon < at)
            out.replace(colon + 1, at - colon - 1, "***");
    }
    // Key-value form, and a password given as a URI parameter.
    for (const char* key : {"password=", "password ="}) {
        for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
            const bool starts = at == 0 || out[at - 1] == ' ' || out[at - 1] == '?' || out[at - 1] == '&';
            if (!starts) continue;
            size_t value = at + std::string(key).size();
            while (value < out.size() && out[value] == ' ')
                ++value;
            size_t end = value;
            if (end < out.size() && out[end] == '\'') {
                end = out.find('\'', end + 1);
                end = end == std::string::npos ? out.size() : end + 1;
            } else {
                while (end < out.size() && out[end] != ' ' && out[end] != '&')
                    ++end;
            }
            out.replace(value, end - value, "***");
        }
    }
    return out;
}

std::unique_ptr<Store> OpenStore(const std::string& db, const std::string& dataDir) {
    if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0) return OpenPostgresStore(db);
    if (!db.empty()) throw StoreError("--db needs a postgresql:// connection string");
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    return OpenSqliteStore((std::filesystem::path(dataDir) / "leaderboard.db").string());
}

}  // namespace leaderboard
