// Servers on 127.0.0.1 that the web request tests talk to, each on a port the system picks: a
// well-behaved HTTP server with routes for each fault, a port nobody listens on, a listener that
// never answers, and one that sends header lines forever, a little at a time.
#pragma once

#include <httplib.h>

#include <atomic>
#include <string>
#include <thread>

namespace webtest {

// Routes: /hello answers "hello"; /kilobyte is 1024 bytes with a Content-Length, /kilobyte-chunked the
// same without one; /broken is a 500 with the body "broken"; /large is 4096 bytes
// with a Content-Length; /endless is a chunked body that never ends; /trickle sends one byte of a
// chunked body every 20 ms, forever.
class HttpServer {
  public:
    HttpServer();
    ~HttpServer();
    std::string Url(const std::string& path) const;

  private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

// Listens but never accepts: connecting works, no answer ever comes.
class SilentListener {
  public:
    SilentListener();
    ~SilentListener();
    std::string Url() const;

  private:
    int fd = -1;
    int port = 0;
};

// Accepts, sends a status line, then one header line every 20 ms and never the blank line; or, made
// with `flood`, header lines as fast as the connection takes them.
class HeaderTrickler {
  public:
    explicit HeaderTrickler(bool flood = false);
    ~HeaderTrickler();
    std::string Url() const;

  private:
    void Serve();
    bool flood = false;
    int fd = -1;
    int port = 0;
    std::atomic<bool> quit{false};
    std::thread thread;
};

// A loopback port that was just free, so connecting to it is refused.
int ClosedPort();

}  // namespace webtest
