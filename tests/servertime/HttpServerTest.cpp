// The server base in this process on a free loopback port, asked over real sockets: its routes and
// refusals, and that slow, idle and many connections cost the others nothing.
#include "app/serverbase/HttpServer.h"
#include "tests/servertime/RawConnection.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using serverbase::HttpServer;
using serverbase::Limits;
using serverbase::Request;
using serverbase::Response;

// A server with a few routes, serving on its own thread until the fixture ends.
class Served {
  public:
    explicit Served(Limits limits = {}, std::string origin = "") : server(limits) {
        server.AllowOrigin(std::move(origin));
        server.Route("GET", "/hello", [](const Request&) { return Response::Text(200, "hi"); });
        server.Route("POST", "/echo", [](const Request& r) {
            return Response::Json(200, {{"body", r.body},
                                        {"who", r.Query("who")},
                                        {"tag", r.Header("x-tag")},
                                        {"from", r.clientAddress}});
        });
        server.Route("GET", "/throws", [](const Request&) -> Response { throw std::runtime_error("boom"); });
        server.Route("GET", "/held", [](const Request&) {
            return Response::After(60s, [] { return Response::Text(200, "late"); });
        });
        server.Route("GET", "/count",
                     [this](const Request&) { return Response::Text(200, std::to_string(++counted)); });
        server.Route("GET", "/later", [this](const Request&) {
            return Response::After(1s, [this] { return Response::Text(200, std::to_string(counted)); });
        });
        port = server.Listen("127.0.0.1", 0);
        if (port > 0) thread = std::thread([this] { ran = server.Run(); });
    }
    ~Served() {
        server.Stop();
        if (thread.joinable()) thread.join();
    }
    httplib::Client Client(std::chrono::milliseconds readTimeout = 5s) const {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(2s);
        client.set_read_timeout(readTimeout);
        return client;
    }

    HttpServer server;
    int port = -1;
    std::thread thread;
    std::atomic<bool> ran{false};
    int counted = 0;  // on the server's thread
};

using testing_support::RawConnection;

struct Exchange {
    const char* name;
    std::function<httplib::Result(httplib::Client&)> ask;
    int status;
    std::string body;  // empty: not checked
};

TEST(HttpServer, RoutesAnswerAndRefuseWithJsonErrors) {
    Limits limits;
    limits.maxBodyBytes = 1024;
    Served served(limits);
    ASSERT_GT(served.port, 0);
    const Exchange cases[] = {
        {"a route", [](auto& c) { return c.Get("/hello"); }, 200, "hi"},
        {"HEAD of a GET route", [](auto& c) { return c.Head("/hello"); }, 200, ""},
        {"request data reaches the route",
         [](auto& c) {
             return c.Post("/echo?who=me", {{"X-Tag", "t1"}}, "payload", "text/plain");
         },
         200, R"({"body":"payload","from":"127.0.0.1","tag":"t1","who":"me"})"},
        {"unknown path", [](auto& c) { return c.Get("/nowhere"); }, 404, R"({"error":"not found"})"},
        {"wrong method", [](auto& c) { return c.Delete("/hello"); }, 405,
         R"({"error":"method not allowed"})"},
        {"body over the limit", [](auto& c) { return c.Post("/echo", std::string(4096, 'x'), "text/plain"); },
         413, R"({"error":"request too large"})"},
        {"a route that throws", [](auto& c) { return c.Get("/throws"); }, 500,
         R"({"error":"internal error"})"},
        {"headers within the limit",
         [](auto& c) {
             return c.Get("/hello", {{"X-Big", std::string(12000, 'a')}});
         },
         200, "hi"},
        {"headers over the limit",
         [](auto& c) {
             return c.Get("/hello", {{"X-Big", std::string(64000, 'a')}});
         },
         431, ""},
    };
    for (const Exchange& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = served.Client();
        auto res = c.ask(client);
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->status, c.status);
        if (!c.body.empty()) {
            EXPECT_EQ(res->body, c.body);
        }
        EXPECT_FALSE(res->has_header("Access-Control-Allow-Origin"));
    }
    auto client = served.Client();
    auto refused = client.Delete("/hello");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->get_header_value("Allow"), "GET, HEAD, OPTIONS");
    EXPECT_EQ(refused->get_header_value("Content-Type"), "application/json");
}

TEST(HttpServer, AnswersAWebPagesPreflightAndRequestsForItsOrigin) {
    Served served({}, "https://play.example");
    ASSERT_GT(served.port, 0);
    auto client = served.Client();
    auto preflight = client.Options(
        "/echo", {{"Origin", "https://play.example"}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Methods"), "OPTIONS, POST");
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Content-Type");

    auto res = client.Get("/hello", {{"Origin", "https://play.example"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
    EXPECT_EQ(res->get_header_value("Vary"), "Origin");
}

TEST(HttpServer, SlowAndIdleConnectionsDoNotBlockAnOrdinaryRequest) {
    Served served;
    ASSERT_GT(served.port, 0);
    // From the same address as the ordinary client: half have started a request, half said nothing.
    std::vector<std::unique_ptr<RawConnection>> crowd;
    for (int i = 0; i < 200; ++i) {
        crowd.push_back(std::make_unique<RawConnection>(served.port));
        ASSERT_TRUE(crowd.back()->connected) << i;
        if (i % 2 == 0) {
            ASSERT_TRUE(crowd.back()->Send("GET /hello HTTP/1.1\r\nHost: x\r\n"));
        }
    }
    for (int i = 0; i < 20; ++i) {
        auto res = served.Client(2s).Get("/hello");
        ASSERT_TRUE(res) << i << ": " << httplib::to_string(res.error());
        EXPECT_EQ(res->body, "hi");
    }
    // Within their deadline nobody was turned away to make room.
    int closed = 0;
    for (auto& connection : crowd)
        closed += connection->ClosedWithin(0ms);
    EXPECT_EQ(closed, 0);
}

TEST(HttpServer, AtTheAddressLimitTheLongestWaitingConnectionMakesRoom) {
    Limits limits;
    limits.maxConnectionsPerAddress = 8;
    Served served(limits);
    ASSERT_GT(served.port, 0);
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 8; ++i) {
        idle.push_back(std::make_unique<RawConnection>(served.port));
        ASSERT_TRUE(idle.back()->connected);
        // The server has taken this one in before the next arrives.
        EXPECT_FALSE(idle.back()->ClosedWithin(20ms));
    }
    auto res = served.Client(2s).Get("/hello");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->body, "hi");
    EXPECT_TRUE(idle[0]->ClosedWithin(2s));
    for (int i = 1; i < 8; ++i)
        EXPECT_FALSE(idle[size_t(i)]->ClosedWithin(0ms)) << i;
}

struct SlowCase {
    const char* name;
    std::string start;  // sent at once
    std::string drip;   // then one every 50 ms
};

TEST(HttpServer, DeadlinesCutARequestThatTricklesIn) {
    Limits limits;
    limits.headerDeadline = 300ms;
    limits.bodyDeadline = 300ms;
    Served served(limits);
    ASSERT_GT(served.port, 0);
    const SlowCase cases[] = {
        {"headers", "GET /hello HTTP/1.1\r\nHost: x\r\n", "X-Slow: 1\r\n"},
        {"body", "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n", "x"},
    };
    for (const SlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection slow(served.port);
        ASSERT_TRUE(slow.connected && slow.Send(c.start));
        bool closed = false;
        // Every drip comes well within the silence the server allows; only the deadline ends it.
        for (int i = 0; i < 100 && !closed; ++i) {
            closed = !slow.Send(c.drip) || slow.ClosedWithin(50ms);
        }
        EXPECT_TRUE(closed);
    }
}

TEST(HttpServer, AnAnswerMadeLaterIsMadeWhenItGoesOut) {
    Served served;
    ASSERT_GT(served.port, 0);
    std::string later;
    std::thread waiting([&] {
        auto res = served.Client(10s).Get("/later");
        later = res ? res->body : httplib::to_string(res.error());
    });
    std::this_thread::sleep_for(100ms);
    // Answered while the other waits, well within its second.
    for (int i = 1; i <= 3; ++i) {
        auto res = served.Client(2s).Get("/count");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->body, std::to_string(i));
    }
    waiting.join();
    EXPECT_EQ(later, "3");
}

TEST(HttpServer, AHeldAnswerHoldsNoOneElseAndStoppingSendsIt503) {
    Served served;
    ASSERT_GT(served.port, 0);
    std::atomic<bool> heldArrived{false};
    int heldStatus = 0;
    std::thread waiting([&] {
        auto res = served.Client(30s).Get("/held");
        heldStatus = res ? res->status : -1;
        heldArrived = true;
    });
    // The held request is parked before the others are asked.
    std::this_thread::sleep_for(100ms);
    for (int i = 0; i < 5; ++i) {
        auto res = served.Client(2s).Get("/hello");
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->body, "hi");
    }
    EXPECT_FALSE(heldArrived);
    served.server.Stop();
    waiting.join();
    EXPECT_EQ(heldStatus, 503);
    served.thread.join();
    EXPECT_TRUE(served.ran);
}

}  // namespace
