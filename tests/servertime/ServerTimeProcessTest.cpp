// The real servertime executable, started as a child process on a free loopback port and asked
// with an HTTP client, the way the game will ask it.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/servertime/RawConnection.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child runs
// with the test's own environment.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// The hour must be 01 to 12, so a 24-hour "13:05:09" does not fit. Day and month are checked for
// digits, not for range. The tests use regex_match, which needs the whole body to fit, so a
// trailing line break would fail too.
const std::regex timeShape(R"(\d\d/\d\d/\d{4} (0[1-9]|1[0-2]):[0-5]\d:[0-5]\d (AM|PM))");

// Owns the child process and the read end of its output pipe. A pid of -1 means there is no child
// left to signal or reap, and a port of 0 means no ready line was read, which is why the tests
// check Port() before they send a request.
class ServerProcess {
  public:
    explicit ServerProcess(std::vector<std::string> args) {
        args.insert(args.begin(), SERVERTIME_EXECUTABLE);
        // The pointers lead into the strings of `args`, so `args` must not change once this is
        // filled. That is why the executable's path is inserted first.
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        int pipeFds[2];
        // Close-on-exec keeps both pipe ends out of the child, except for the copy that adddup2
        // puts on its standard output. Once the parent has closed its write end too, the child's
        // exit ends the pipe and ReadLine stops early instead of waiting out its limit.
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        // posix_spawn returns an error number and may leave pid unspecified on failure, so pid is
        // put back to -1 to keep the destructor from signalling some other process.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        output = pipeFds[0];
        // Blocks until the server says it is listening, so a request made after construction finds
        // an open port. A server that rejects its arguments closes the pipe by exiting, which
        // leaves the port at 0.
        firstLine = ReadLine(10s);
        const std::string prefix = "listening on 127.0.0.1:";
        // With "--port 0" the real port is known from this line alone. rfind with position 0 tests
        // for the prefix at the start.
        if (firstLine.rfind(prefix, 0) == 0) port = std::stoi(firstLine.substr(prefix.size()));
    }

    // Runs also when a failed ASSERT leaves a test early, so no server outlives its test. SIGKILL
    // cannot be ignored, so the blocking waitpid returns.
    ~ServerProcess() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (output >= 0) ::close(output);
    }

    int Port() const { return port; }
    const std::string& FirstLine() const { return firstLine; }

    // Sends the signal and waits for the exit; returns the exit code, or -1 if it had to be killed.
    int Stop(int signal = SIGTERM) {
        if (pid > 0) ::kill(pid, signal);
        return Wait();
    }

    // Polls 1000 times with 10 ms between, about 10 s. The result is -1 when there is no child,
    // when a signal ended it or when time ran out. In the last case pid is kept, so the destructor
    // still kills the child.
    int Wait() {
        if (pid <= 0) return -1;
        int status = 0;
        for (int i = 0; i < 1000; ++i) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                // A reaped pid can be given to another process, so it is forgotten before anything
                // can signal it again.
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }

    httplib::Client Client(std::chrono::milliseconds readTimeout = 5s) const {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(2s);
        client.set_read_timeout(readTimeout);
        return client;
    }

  private:
    // Up to the first line break, or what came before the pipe closed or the time ran out.
    std::string ReadLine(std::chrono::milliseconds limit) {
        std::string line;
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            // Waits at most 50 ms at a time so that the loop gets back to its deadline, and reads
            // single bytes so that nothing after the line break is taken from the pipe.
            pollfd ready{output, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0) continue;
            char c = 0;
            if (::read(output, &c, 1) != 1 || c == '\n') break;
            line += c;
        }
        return line;
    }

    pid_t pid = -1;
    int output = -1;
    int port = 0;
    std::string firstLine;
};

TEST(ServerTimeProcess, AnswersTheFixedTimeOnAnyPathAndStopsCleanly) {
    ServerProcess server({"--port", "0", "--fixed-time", "2024-03-07T13:05:09"});
    ASSERT_GT(server.Port(), 0) << server.FirstLine();
    auto client = server.Client();
    for (const char* path : {"/", "/time", "/any/path?x=1"}) {
        auto res = client.Get(path);
        ASSERT_TRUE(res) << path << ": " << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, "03/07/2024 01:05:09 PM");
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain");
        // The web build's page reads it from another origin.
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
    }
    EXPECT_EQ(server.Stop(SIGTERM), 0);
}

TEST(ServerTimeProcess, ClockTimeHasTheSameShape) {
    ServerProcess server({"--port", "0"});
    ASSERT_GT(server.Port(), 0) << server.FirstLine();
    auto res = server.Client().Get("/");
    ASSERT_TRUE(res);
    EXPECT_TRUE(std::regex_match(res->body, timeShape)) << res->body;
    EXPECT_EQ(server.Stop(SIGINT), 0);
}

struct FaultCase {
    std::vector<std::string> switches;
    int status;
};

// The malformed case answers with status 200, so there the body alone shows the fault. The faulty
// answers are still complete HTTP responses, which is why `res` must hold one.
TEST(ServerTimeProcess, FaultSwitchesAnswerSomethingThatIsNotATime) {
    const FaultCase cases[] = {
        {{"--status", "503"}, 503},
        {{"--status", "404"}, 404},
        {{"--malformed"}, 200},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.switches.front());
        std::vector<std::string> args = {"--port", "0", "--fixed-time", "2024-03-07T13:05:09"};
        args.insert(args.end(), c.switches.begin(), c.switches.end());
        ServerProcess server(args);
        ASSERT_GT(server.Port(), 0) << server.FirstLine();
        auto res = server.Client().Get("/");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        EXPECT_FALSE(std::regex_match(res->body, timeShape)) << res->body;
        EXPECT_EQ(server.Stop(), 0);
    }
}

// A page on another origin reads the time as a browser does: a preflight when it sends headers of its
// own, and the CORS header on every answer, a refusal included, so the page sees the status and not a
// blocked request.
TEST(ServerTimeProcess, AnswersAWebPageFromAnyOrigin) {
    ServerProcess server({"--port", "0", "--fixed-time", "2024-03-07T13:05:09"});
    ASSERT_GT(server.Port(), 0) << server.FirstLine();
    auto client = server.Client();
    const httplib::Headers page = {{"Origin", "http://127.0.0.1:8080"}};
    auto preflight = client.Options("/", {{"Origin", "http://127.0.0.1:8080"},
                                          {"Access-Control-Request-Method", "GET"},
                                          {"Access-Control-Request-Headers", "content-type"}});
    ASSERT_TRUE(preflight) << httplib::to_string(preflight.error());
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Methods"), "GET, HEAD, OPTIONS");
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
    EXPECT_TRUE(preflight->body.empty());

    auto time = client.Get("/time", page);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->body, "03/07/2024 01:05:09 PM");
    EXPECT_EQ(time->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_FALSE(time->has_header("Vary")) << "any origin: a cache need not tell them apart";

    auto refused = client.Delete("/", page);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 405);
    EXPECT_EQ(refused->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(server.Stop(), 0);

    ServerProcess failing({"--port", "0", "--status", "503"});
    ASSERT_GT(failing.Port(), 0) << failing.FirstLine();
    auto unavailable = failing.Client().Get("/", page);
    ASSERT_TRUE(unavailable);
    EXPECT_EQ(unavailable->status, 503);
    EXPECT_EQ(unavailable->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(failing.Stop(), 0);
}

TEST(ServerTimeProcess, DelayOutlastsAnImpatientClient) {
    ServerProcess server({"--port", "0", "--fixed-time", "2024-03-07T13:05:09", "--delay-ms", "1500"});
    ASSERT_GT(server.Port(), 0) << server.FirstLine();

    // 200 ms is far less than the 1500 ms delay, so this client gives up while reading. The
    // request after it shows that an abandoned answer does not stop the server from serving the
    // next client.
    auto impatient = server.Client(200ms).Get("/");
    EXPECT_FALSE(impatient);
    EXPECT_EQ(impatient.error(), httplib::Error::Read);

    auto patient = server.Client(10s).Get("/");
    ASSERT_TRUE(patient);
    EXPECT_EQ(patient->body, "03/07/2024 01:05:09 PM");
    EXPECT_EQ(server.Stop(), 0);
}

// The delay is ten minutes and Stop gives up after about ten seconds, so an exit code of 0 means
// the server dropped the pending answer instead of sleeping through it.
TEST(ServerTimeProcess, StopsPromptlyWhileAnAnswerIsDelayed) {
    ServerProcess server({"--port", "0", "--delay-ms", "600000"});
    ASSERT_GT(server.Port(), 0) << server.FirstLine();
    std::thread waiting([&] { server.Client(60s).Get("/"); });
    // Gives the request time to reach the server, so that the signal arrives during the delay.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(server.Stop(), 0);
    // The thread uses `server` by reference, so it has to end before the server object does.
    // Stopping the server breaks the connection and frees the client from its 60 s wait.
    waiting.join();
}

// A connection from another loopback address that sends a request line and then one header line
// every `interval`, never the blank line that ends the headers.
struct Trickler : testing_support::RawConnection {
    explicit Trickler(int port) : RawConnection(port, 0x7f000002) {  // 127.0.0.2
        connected = connected && Send("GET / HTTP/1.1\r\n");
    }
};

TEST(ServerTimeProcess, TricklingConnectionsHoldNoOneUpAndAreCutAtTheirDeadline) {
    ServerProcess server({"--port", "0", "--fixed-time", "2024-03-07T13:05:09"});
    ASSERT_GT(server.Port(), 0) << server.FirstLine();
    std::vector<std::unique_ptr<Trickler>> tricklers;
    for (int i = 0; i < 300; ++i) {
        tricklers.push_back(std::make_unique<Trickler>(server.Port()));
        ASSERT_TRUE(tricklers.back()->connected) << i;
    }
    std::atomic<bool> quit{false};
    std::thread trickle([&] {
        while (!quit) {
            for (auto& t : tricklers)
                t->Send("X-Slow: 1\r\n");
            std::this_thread::sleep_for(200ms);
        }
    });

    auto client = server.Client(2s);
    for (int i = 0; i < 4; ++i) {
        auto res = client.Get("/");
        if (!res) {
            ADD_FAILURE() << "request " << i << ": " << httplib::to_string(res.error());
            break;
        }
        EXPECT_EQ(res->body, "03/07/2024 01:05:09 PM");
        if (i == 0) {
            int closed = 0;
            for (auto& t : tricklers)
                closed += t->ClosedWithin(0ms);
            EXPECT_EQ(closed, 0) << "no trickling connection is turned away while there is room";
        }
        std::this_thread::sleep_for(250ms);
    }
    // However steadily they trickle, the headers' deadline (5 s) ends them.
    int closed = 0;
    for (auto& t : tricklers)
        closed += t->ClosedWithin(10s);
    quit = true;
    trickle.join();
    EXPECT_EQ(closed, 300);
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ServerTimeProcess, RejectsABadCommandLine) {
    // In order: a time that is not ISO, a port above 65535, a status that is not a number, an
    // unknown switch and a switch without its value.
    for (std::vector<std::string> args : {std::vector<std::string>{"--fixed-time", "03/07/2024 01:05:09 PM"},
                                          {"--port", "70000"},
                                          {"--status", "abc"},
                                          {"--colour"},
                                          {"--port"}}) {
        SCOPED_TRACE(args.front());
        ServerProcess server(args);
        EXPECT_EQ(server.Port(), 0);
        // Wait sends no signal, so the status 2 has to come from the server ending by itself.
        EXPECT_EQ(server.Wait(), 2);
    }
}

}  // namespace
