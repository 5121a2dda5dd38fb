/*
 * Splits an address by taking views off its front: the scheme, then the authority up to the first
 * "/", "?" or "#", then the rest as the target. Parse fills a local WebUrl and returns null at the
 * first rule that fails, so a caller gets a whole address or none. Origin joins scheme, host and
 * port again, with the port written out even when it is the scheme's default.
 */
#include "platform/web/WebUrl.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Just the text is folded, so the prefix must be given in lower case. The cast keeps bytes
        // above 0x7f from reaching tolower as negative values, which is undefined.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Control characters and spaces would go out raw in the request line.
bool HasUnsafeCharacters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

std::optional<int> ParsePort(std::string_view text) {
    int port = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // from_chars stops at the first character that isn't part of the number, so "80a" parses as 80
    // and fails on the end check. A number too big for an int comes back as an error; "-1" parses
    // and falls to the range check.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

}  // namespace

std::optional<WebUrl> WebUrl::Parse(std::string_view url) {
    if (HasUnsafeCharacters(url)) return std::nullopt;
    WebUrl out;
    if (StartsWithNoCase(url, "http://")) {
        out.scheme = "http";
        out.port = 80;
        url.remove_prefix(7);
    } else if (StartsWithNoCase(url, "https://")) {
        out.scheme = "https";
        out.port = 443;
        url.remove_prefix(8);
    } else {
        return std::nullopt;
    }

    size_t authorityEnd = std::min(url.find_first_of("/?#"), url.size());
    std::string_view authority = url.substr(0, authorityEnd);
    std::string_view rest = url.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;

    std::string_view portText;
    bool hasPort = false;
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        // A close at 1 means "[]", which would pass the empty-host check below because the host
        // keeps its brackets.
        if (close == std::string_view::npos || close == 1) return std::nullopt;
        out.host = std::string(authority.substr(0, close + 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            hasPort = true;
            portText = after.substr(1);
        }
    } else {
        size_t colon = authority.find(':');
        // Without a colon the count is npos, which takes the whole authority. With "a:1:2" the
        // port text is "1:2", which ParsePort turns down.
        out.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            hasPort = true;
            portText = authority.substr(colon + 1);
        }
    }
    if (out.host.empty()) return std::nullopt;
    // Kept apart from the text so that "host:" fails on its empty port instead of getting the
    // scheme's default.
    if (hasPort) {
        auto port = ParsePort(portText);
        if (!port) return std::nullopt;
        out.port = *port;
    }

    rest = rest.substr(0, rest.find('#'));
    out.target = std::string(rest);
    if (out.target.empty() || out.target.front() == '?') out.target.insert(0, "/");
    return out;
}

std::string WebUrl::Origin() const {
    return fmt::format("{}://{}:{}", scheme, host, port);
}

}  // namespace platform
