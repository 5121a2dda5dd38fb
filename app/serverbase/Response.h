// What a route answers: a status, a body with its type and extra headers, or an answer made later
// (the connection waits parked meanwhile, holding no thread).
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace serverbase {

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    // Set by After.
    std::chrono::milliseconds delay{0};
    std::function<Response()> makeLater;

    static Response Text(int status, std::string body);
    // The answer `make` gives once `delay` has passed, on the server's thread.
    static Response After(std::chrono::milliseconds delay, std::function<Response()> make);
    static Response Json(int status, const nlohmann::json& body);
    // {"error": message}, the shape of every refusal the server makes itself.
    static Response Error(int status, const std::string& message);
};

}  // namespace serverbase
