// The HTTP server our servers are built on: routes that answer text or JSON, CORS headers for a web
// page's requests, and the limits of a public port (see Limits.h). One thread serves every connection
// from one event loop (libmicrohttpd in its epoll mode, driven from here), so an idle or slow
// connection costs a socket and a little memory, never a thread, and the loop itself enforces the
// header and body deadlines and the per-address room.
#pragma once

#include "app/serverbase/Limits.h"
#include "app/serverbase/Request.h"
#include "app/serverbase/Response.h"

#include <functional>
#include <memory>
#include <string>

namespace serverbase {

class HttpServer {
  public:
    // Runs on the loop thread: a route answers at once, or later (Response::After).
    using Handler = std::function<Response(const Request&)>;

    explicit HttpServer(Limits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // `path` "*" answers every path without a route of its own for that method. A GET route also
    // answers HEAD. Set the routes before Run.
    void Route(const std::string& method, const std::string& path, Handler handler);
    // The origin whose web pages may read the answers ("*" for any); none by default, and then no CORS
    // headers are sent.
    void AllowOrigin(std::string origin);

    // Listens on an IPv4 address; `port` 0 lets the system pick. The port, or -1.
    int Listen(const std::string& host, int port);
    // Serves on the calling thread until Stop; false if Listen had not succeeded.
    bool Run();
    // Safe from any thread and from a signal handler. Answers still to be made later get 503.
    void Stop();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace serverbase
