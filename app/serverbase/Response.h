// What a route answers: a status, a body with its type, extra headers, and optionally a while to hold
// the answer back (the connection waits parked, holding no thread).
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace serverbase {

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds holdFor{0};

    static Response Text(int status, std::string body);
    static Response Json(int status, const nlohmann::json& body);
    // {"error": message}, the shape of every refusal the server makes itself.
    static Response Error(int status, const std::string& message);
};

}  // namespace serverbase
