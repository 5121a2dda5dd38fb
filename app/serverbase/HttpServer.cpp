#include "app/serverbase/HttpServer.h"

#include "app/serverbase/ConnectionTable.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace serverbase {
namespace {

using Clock = ConnectionTable::Clock;

std::string AddressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address == nullptr) return {};
    if (address->sa_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof(text));
    else if (address->sa_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof(text));
    return text;
}

// A server with thousands of connections needs as many files as the system allows it.
void RaiseOpenFileLimit() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}

// One socket, from its accept to its close.
struct Connection {
    ConnectionTable::Id id = 0;
    int fd = -1;
    std::string address;
};

// One request on a connection, from the end of its headers to the end of its answer.
struct Exchange {
    Request request;
    bool bodyTooLarge = false;
    std::function<Response()> makeLater;  // while parked
};

enum MHD_Result CollectValue(void* cls, enum MHD_ValueKind, const char* key, const char* value) {
    auto& values = *static_cast<std::map<std::string, std::string>*>(cls);
    values[key ? key : ""] = value ? value : "";
    return MHD_YES;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

struct HttpServer::State {
    Limits limits;
    ConnectionTable table{limits};
    std::map<std::pair<std::string, std::string>, Handler> routes;  // by method, path
    std::string allowedOrigin;

    MHD_Daemon* daemon = nullptr;
    int listenFd = -1;
    int wakeFd = -1;
    std::atomic<bool> stopping{false};

    ConnectionTable::Id nextId = 0;
    std::unordered_map<ConnectionTable::Id, Connection*> live;
    std::multimap<Clock::time_point, MHD_Connection*> holds;  // parked answers, by when they are made

    explicit State(Limits l) : limits(l) {}

    static Connection* ConnectionOf(MHD_Connection* connection) {
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        return info ? static_cast<Connection*>(info->socket_context) : nullptr;
    }

    void Drop(ConnectionTable::Id id) {
        // The library sees the end of the stream and closes the connection itself.
        auto it = live.find(id);
        if (it != live.end()) ::shutdown(it->second->fd, SHUT_RDWR);
    }

    void OnConnection(MHD_Connection* connection, void** socketContext, MHD_ConnectionNotificationCode code) {
        if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
            auto* gone = static_cast<Connection*>(*socketContext);
            if (gone == nullptr) return;
            table.Close(gone->id);
            live.erase(gone->id);
            delete gone;
            *socketContext = nullptr;
            return;
        }
        auto* added = new Connection;
        added->id = ++nextId;
        if (const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD))
            added->fd = info->connect_fd;
        if (const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
            added->address = AddressText(info->client_addr);
        *socketContext = added;
        live[added->id] = added;
        ConnectionTable::Admission admission = table.Open(added->id, added->address, Clock::now());
        for (ConnectionTable::Id id : admission.evicted)
            Drop(id);
        if (!admission.admitted) ::shutdown(added->fd, SHUT_RDWR);
    }

    void OnCompleted(MHD_Connection* connection, void** requestContext, MHD_RequestTerminationCode code) {
        delete static_cast<Exchange*>(*requestContext);
        *requestContext = nullptr;
        Connection* owner = ConnectionOf(connection);
        if (owner && code == MHD_REQUEST_TERMINATED_COMPLETED_OK) table.Answered(owner->id, Clock::now());
    }

    MHD_Result Queue(MHD_Connection* connection, const Request& request, const Response& answer) {
        MHD_Response* response = MHD_create_response_from_buffer(
            answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
        if (response == nullptr) return MHD_NO;
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
        for (const auto& [name, value] : answer.headers)
            MHD_add_response_header(response, name.c_str(), value.c_str());
        if (!allowedOrigin.empty()) {
            MHD_add_response_header(response, "Access-Control-Allow-Origin", allowedOrigin.c_str());
            if (allowedOrigin != "*") MHD_add_response_header(response, "Vary", "Origin");
            if (request.method == "OPTIONS") {
                MHD_add_response_header(response, "Access-Control-Allow-Headers", "Content-Type");
                MHD_add_response_header(response, "Access-Control-Max-Age", "600");
            }
        }
        MHD_Result queued = MHD_queue_response(connection, unsigned(answer.status), response);
        MHD_destroy_response(response);
        return queued;
    }

    // The methods with a route for this path, for Allow and for a page's preflight.
    std::string MethodsFor(const std::string& path) const {
        std::set<std::string> methods;
        for (const auto& [key, handler] : routes)
            if (key.second == path || key.second == "*") methods.insert(key.first);
        if (methods.empty()) return {};
        if (methods.count("GET")) methods.insert("HEAD");
        methods.insert("OPTIONS");
        std::string list;
        for (const std::string& method : methods)
            list += (list.empty() ? "" : ", ") + method;
        return list;
    }

    template <typename Make>
    static Response Guarded(const Make& make) {
        try {
            return make();
        } catch (...) {
            return Response::Error(500, "internal error");
        }
    }

    Response Dispatch(const Request& request) {
        const std::string method = request.method == "HEAD" ? "GET" : request.method;
        auto route = routes.find({method, request.path});
        if (route == routes.end()) route = routes.find({method, "*"});
        if (route != routes.end()) return Guarded([&] { return route->second(request); });
        const std::string allowed = MethodsFor(request.path);
        if (allowed.empty()) return Response::Error(404, "not found");
        if (request.method == "OPTIONS") {
            Response preflight = Response::Text(204, "");
            preflight.headers.push_back({"Allow", allowed});
            preflight.headers.push_back({"Access-Control-Allow-Methods", allowed});
            return preflight;
        }
        Response refusal = Response::Error(405, "method not allowed");
        refusal.headers.push_back({"Allow", allowed});
        return refusal;
    }

    MHD_Result OnRequest(MHD_Connection* connection, const char* url, const char* method,
                         const char* uploadData, size_t* uploadSize, void** requestContext) {
        Connection* owner = ConnectionOf(connection);
        auto* exchange = static_cast<Exchange*>(*requestContext);
        if (exchange == nullptr) {
            // The headers are in.
            exchange = new Exchange;
            *requestContext = exchange;
            Request& request = exchange->request;
            request.method = method ? method : "";
            request.path = url ? url : "";
            if (owner) request.clientAddress = owner->address;
            std::map<std::string, std::string> headers;
            MHD_get_connection_values(connection, MHD_HEADER_KIND, CollectValue, &headers);
            for (auto& [name, value] : headers)
                request.headers[Lower(name)] = value;
            MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, CollectValue, &request.query);
            if (owner) table.HeadersDone(owner->id, Clock::now());
            const std::string length = request.Header("content-length");
            size_t declared = 0;
            auto parsed = std::from_chars(length.data(), length.data() + length.size(), declared);
            if (!length.empty() && (parsed.ec != std::errc() || declared > limits.maxBodyBytes)) {
                if (owner) table.BodyDone(owner->id);
                return Queue(connection, request, Response::Error(413, "request too large"));
            }
            return MHD_YES;
        }
        if (exchange->makeLater) {
            // Back from parking: the answer is made now, or refused if the server is stopping.
            Response answer =
                stopping ? Response::Error(503, "server stopping") : Guarded(exchange->makeLater);
            exchange->makeLater = nullptr;
            return Queue(connection, exchange->request, answer);
        }
        if (*uploadSize != 0) {
            std::string& body = exchange->request.body;
            if (body.size() + *uploadSize > limits.maxBodyBytes)
                exchange->bodyTooLarge = true;
            else
                body.append(uploadData, *uploadSize);
            *uploadSize = 0;
            return MHD_YES;
        }
        if (owner) table.BodyDone(owner->id);
        if (exchange->bodyTooLarge)
            return Queue(connection, exchange->request, Response::Error(413, "request too large"));
        Response answer = Dispatch(exchange->request);
        if (answer.makeLater) {
            if (stopping)
                return Queue(connection, exchange->request, Response::Error(503, "server stopping"));
            exchange->makeLater = std::move(answer.makeLater);
            MHD_suspend_connection(connection);
            holds.insert({Clock::now() + std::max(answer.delay, std::chrono::milliseconds(0)), connection});
            return MHD_YES;
        }
        return Queue(connection, exchange->request, answer);
    }

    // What is due: deadlines passed, parked answers whose time has come. The wait until the next thing.
    int DoDue() {
        const auto now = Clock::now();
        bool acted = false;
        for (ConnectionTable::Id id : table.TakeOverdue(now)) {
            Drop(id);
            acted = true;
        }
        while (!holds.empty() && (stopping || holds.begin()->first <= now)) {
            MHD_resume_connection(holds.begin()->second);
            holds.erase(holds.begin());
            acted = true;
        }
        // What was just done is the library's to carry out, in a turn of its own right away.
        if (acted) return 0;
        std::optional<Clock::time_point> next = table.NextDeadline();
        if (!holds.empty()) next = next ? std::min(*next, holds.begin()->first) : holds.begin()->first;
        int wait = -1;
        if (next) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
            wait = int(std::clamp<long long>(left, 0, 60'000));
        }
        MHD_UNSIGNED_LONG_LONG library = 0;
        if (MHD_get_timeout(daemon, &library) == MHD_YES) {
            int libraryWait = int(std::min<MHD_UNSIGNED_LONG_LONG>(library, 60'000));
            wait = wait < 0 ? libraryWait : std::min(wait, libraryWait);
        }
        return wait;
    }
};

HttpServer::HttpServer(Limits limits) : state_(std::make_unique<State>(limits)) {}

HttpServer::~HttpServer() {
    if (state_->daemon) MHD_stop_daemon(state_->daemon);
    if (state_->listenFd >= 0) ::close(state_->listenFd);
    if (state_->wakeFd >= 0) ::close(state_->wakeFd);
    for (auto& [id, connection] : state_->live)
        delete connection;
}

void HttpServer::Route(const std::string& method, const std::string& path, Handler handler) {
    state_->routes[{method, path}] = std::move(handler);
}

void HttpServer::AllowOrigin(std::string origin) {
    state_->allowedOrigin = std::move(origin);
}

int HttpServer::Listen(const std::string& host, int port) {
    State& s = *state_;
    if (s.daemon != nullptr || port < 0 || port > 65535) return -1;
    RaiseOpenFileLimit();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return -1;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    socklen_t size = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, s.limits.backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        return -1;
    }
    s.wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (s.wakeFd < 0) {
        ::close(fd);
        return -1;
    }
    s.listenFd = fd;

    auto onConnection = [](void* cls, MHD_Connection* connection, void** socketContext,
                           MHD_ConnectionNotificationCode code) {
        static_cast<State*>(cls)->OnConnection(connection, socketContext, code);
    };
    auto onCompleted = [](void* cls, MHD_Connection* connection, void** requestContext,
                          MHD_RequestTerminationCode code) {
        static_cast<State*>(cls)->OnCompleted(connection, requestContext, code);
    };
    auto onRequest = [](void* cls, MHD_Connection* connection, const char* url, const char* method,
                        const char*, const char* uploadData, size_t* uploadSize, void** requestContext) {
        return static_cast<State*>(cls)->OnRequest(connection, url, method, uploadData, uploadSize,
                                                   requestContext);
    };
    const size_t memory = std::max<size_t>(2 * s.limits.maxHeaderBytes, 8 * 1024);
    s.daemon = MHD_start_daemon(
        MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME, 0, nullptr, nullptr, +onRequest, &s,
        MHD_OPTION_LISTEN_SOCKET, MHD_socket(fd), MHD_OPTION_NOTIFY_CONNECTION, +onConnection, &s,
        MHD_OPTION_NOTIFY_COMPLETED, +onCompleted, &s, MHD_OPTION_CONNECTION_TIMEOUT,
        unsigned(std::max<long long>(s.limits.stallTimeout.count(), 1)), MHD_OPTION_CONNECTION_LIMIT,
        unsigned(s.limits.maxConnections + 64), MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory, MHD_OPTION_END);
    if (s.daemon == nullptr) {
        ::close(fd);
        s.listenFd = -1;
        return -1;
    }
    // The library closes the listening socket when it stops.
    s.listenFd = -1;
    return ntohs(address.sin_port);
}

bool HttpServer::Run() {
    State& s = *state_;
    if (s.daemon == nullptr) return false;
    const MHD_DaemonInfo* info = MHD_get_daemon_info(s.daemon, MHD_DAEMON_INFO_EPOLL_FD);
    if (info == nullptr) return false;
    pollfd ready[2] = {{info->epoll_fd, POLLIN, 0}, {s.wakeFd, POLLIN, 0}};
    for (;;) {
        MHD_run(s.daemon);
        const bool stopping = s.stopping;
        // Asked after the library's turn: a connection it left half done (a full buffer, say) wants
        // another turn at once, with no new event to wake the loop.
        int wait = s.DoDue();
        if (stopping && s.holds.empty()) break;
        // Stopping: a last few turns let the parked answers' refusals go out.
        if (stopping) wait = std::min(wait < 0 ? 10 : wait, 10);
        ::poll(ready, 2, wait);
        uint64_t wakes = 0;
        if (::read(s.wakeFd, &wakes, sizeof(wakes)) < 0) wakes = 0;
    }
    // The turn that follows the resumes sends the 503s.
    for (int i = 0; i < 3; ++i) {
        ::poll(ready, 1, 10);
        MHD_run(s.daemon);
    }
    MHD_stop_daemon(s.daemon);
    s.daemon = nullptr;
    return true;
}

void HttpServer::Stop() {
    state_->stopping = true;
    const uint64_t one = 1;
    if (state_->wakeFd >= 0 && ::write(state_->wakeFd, &one, sizeof(one)) < 0) {
        // Already full of wakes: the loop is awake anyway.
    }
}

}  // namespace serverbase
