#include "app/serverbase/Response.h"

namespace serverbase {

Response Response::Text(int status, std::string body) {
    Response response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

Response Response::After(std::chrono::milliseconds delay, std::function<Response()> make) {
    Response response;
    response.delay = delay;
    response.makeLater = std::move(make);
    return response;
}

Response Response::Json(int status, const nlohmann::json& body) {
    Response response;
    response.status = status;
    // Replaces bad UTF-8 rather than throwing: an answer is always sent.
    response.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    response.contentType = "application/json";
    return response;
}

Response Response::Error(int status, const std::string& message) {
    return Json(status, {{"error", message}});
}

}  // namespace serverbase
