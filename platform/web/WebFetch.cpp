#include "platform/web/WebFetch.h"

#include <fmt/format.h>
#include <httplib.h>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

std::string CapError(size_t cap) {
    return fmt::format("body larger than {} bytes", cap);
}

std::string DeadlineError(const WebJob& job) {
    return fmt::format("timed out (no complete answer within {} ms)", job.settings.Deadline().count());
}

// Why the transfer must stop now, or empty to go on.
std::string StopReason(const WebJob& job) {
    if (job.aborted) return "aborted";
    if (Clock::now() >= job.deadline) return DeadlineError(job);
    return {};
}

std::string DescribeFailure(httplib::Error error, const WebJob& job, Clock::duration elapsed) {
    std::string where = fmt::format("{}:{}", job.url.host, job.url.port);
    switch (error) {
        case httplib::Error::Connection:
            return fmt::format("could not connect to {} (refused or unreachable)", where);
        case httplib::Error::ConnectionTimeout:
            return fmt::format("timed out connecting to {}", where);
        case httplib::Error::Read:
            // A silent server and a closed connection both end as a failed read; only the time tells.
            if (elapsed >= job.settings.readTimeout) return fmt::format("timed out waiting for {}", where);
            return fmt::format("connection to {} closed before the answer was complete", where);
        case httplib::Error::Write:
            return fmt::format("could not send the request to {}", where);
        case httplib::Error::SSLConnection:
            return fmt::format("secure connection to {} failed", where);
        case httplib::Error::SSLLoadingCerts:
            return "could not load the trusted certificates";
        case httplib::Error::SSLServerVerification:
            return fmt::format("certificate of {} is not trusted", where);
        case httplib::Error::Compression:
            return "could not decompress the answer";
        default:
            return fmt::format("request failed ({})", httplib::to_string(error));
    }
}

}  // namespace

std::shared_ptr<httplib::Client> MakeWebClient(WebJob& job) {
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
    if (job.url.scheme == "https") return nullptr;
#endif
    auto client = std::make_shared<httplib::Client>(job.url.Origin());
    if (!client->is_valid()) return nullptr;
    client->set_connection_timeout(job.settings.connectTimeout);
    client->set_read_timeout(job.settings.readTimeout);
    client->set_write_timeout(job.settings.readTimeout);
    client->set_keep_alive(false);
    client->set_follow_location(false);
    client->set_socket_options([&job](socket_t socket) { job.socket = socket; });
    return client;
}

WebResult FetchWeb(httplib::Client& client, WebJob& job) {
    WebResult out;
    // A job that waited out its deadline in the queue, or was aborted there, never connects.
    std::string stop = StopReason(job);
    if (!stop.empty()) {
        out.error = std::move(stop);
        return out;
    }
    const size_t cap = job.settings.bodyCap;
    const auto start = Clock::now();

    auto onResponse = [&](const httplib::Response& response) {
        job.headersDone = true;
        out.status = response.status;
        if (response.has_header("Content-Length") &&
            response.get_header_value<uint64_t>("Content-Length") > cap) {
            stop = CapError(cap);
            return false;
        }
        stop = StopReason(job);
        return stop.empty();
    };
    // Called for each piece of the body as it arrives, so neither the cap nor the deadline waits
    // for the whole body.
    auto onBody = [&](const char* data, size_t size) {
        if (size > cap - out.body.size()) {
            stop = CapError(cap);
            return false;
        }
        out.body.append(data, size);
        stop = StopReason(job);
        return stop.empty();
    };

    // Ask for the body as it is: with a streaming receiver the library hands over compressed bytes
    // undecoded, and a server-time body must arrive byte for byte.
    httplib::Headers headers{{"Accept-Encoding", "identity"}};
    httplib::Result result{nullptr, httplib::Error::Unknown};
    if (job.method == "GET") {
        result = client.Get(job.url.target, headers, onResponse, onBody);
    } else {
        httplib::Request request;
        request.method = job.method;
        request.path = job.url.target;
        request.headers = headers;
        request.body = job.body;
        if (!job.contentType.empty()) request.set_header("Content-Type", job.contentType);
        request.response_handler = onResponse;
        request.content_receiver = [&](const char* data, size_t size, uint64_t, uint64_t) {
            return onBody(data, size);
        };
        result = client.send(request);
    }
    if (!result) {
        out.body.clear();
        if (!stop.empty()) {
            out.error = std::move(stop);
        } else if (job.aborted) {
            out.error = "aborted";
        } else if (job.headersTooLarge) {
            out.error = fmt::format("headers larger than {} bytes", job.settings.headerCap);
        } else if (job.timedOut) {
            out.error = DeadlineError(job);
        } else {
            out.error = DescribeFailure(result.error(), job, Clock::now() - start);
        }
        return out;
    }
    out.status = result->status;
    if (out.status < 200 || out.status > 299) out.error = fmt::format("HTTP {}", out.status);
    return out;
}

}  // namespace platform
