// The blocking part of a request: the client with the job's timeouts, and the GET itself with the
// body cap, the deadline and the error texts. Runs on a worker thread.
#pragma once

#include "platform/web/WebJob.h"

#include <memory>

namespace httplib {
class Client;
}

namespace platform {

// Null when the client can't be built for this address (e.g. no TLS support).
std::shared_ptr<httplib::Client> MakeWebClient(WebJob& job);

WebResult FetchWeb(httplib::Client& client, WebJob& job);

}  // namespace platform
