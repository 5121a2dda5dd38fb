// An http:// or https:// address split the way the client needs it: where to connect and what to
// ask for. Anything else (other schemes, user names, spaces, bad ports) doesn't parse.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct WebUrl {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // an IPv6 address keeps its brackets
    int port = 0;
    std::string target;  // path and query, never empty; the fragment is dropped

    static std::optional<WebUrl> Parse(std::string_view url);
    // "scheme://host:port", the form the client is built from.
    std::string Origin() const;
};

}  // namespace platform
