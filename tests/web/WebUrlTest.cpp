/*
 * Pins down the URL parser's contract through tables: accepted text must split into exact scheme,
 * host, port and target, rejected text must yield an empty result, and Origin must rebuild the
 * scheme, host and port.
 */
#include "platform/web/WebUrl.h"

#include <gtest/gtest.h>

namespace {

using platform::WebUrl;

struct GoodUrl {
    const char* text;
    const char* scheme;
    const char* host;
    int port;
    const char* target;
};

TEST(WebUrl, SplitsWhatTheClientNeeds) {
    // Expected values are normalised: "HTTPS" becomes "https", a missing port becomes 80 or 443 by
    // scheme, "?x=1" gains a leading slash, "#part" is dropped, and IPv6 hosts keep their
    // brackets.
    const GoodUrl cases[] = {
        {"http://127.0.0.1:8089/", "http", "127.0.0.1", 8089, "/"},
        {"http://localhost", "http", "localhost", 80, "/"},
        {"HTTPS://example.test/a/b?x=1", "https", "example.test", 443, "/a/b?x=1"},
        {"http://host?x=1", "http", "host", 80, "/?x=1"},
        {"http://host/page#part", "http", "host", 80, "/page"},
        {"http://[::1]:9000/time", "http", "[::1]", 9000, "/time"},
        {"http://[::1]/", "http", "[::1]", 80, "/"},
    };
    for (const GoodUrl& c : cases) {
        SCOPED_TRACE(c.text);
        auto url = WebUrl::Parse(c.text);
        // A fatal check, since the lines below dereference the result; a failure here also skips
        // the remaining rows.
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->target, c.target);
    }
}

TEST(WebUrl, RejectsWhatItCannotFetch) {
    // Ports 0 and 65536 sit just outside the accepted range of 1 to 65535.
    const char* cases[] = {
        "",
        "ftp://127.0.0.1/",
        "file:///etc/hosts",
        "127.0.0.1:8089/",
        "http://",
        "http:///path",
        "http://:80/",
        "http://host:0/",
        "http://host:65536/",
        "http://host:8o/",
        "http://host:/",
        "http://user@host/",
        "http://host/a b",
        "http://host/a\r\nX: y",
        "http://[::1/",
        "http://[::1]x/",
    };
    for (const char* c : cases) {
        EXPECT_FALSE(WebUrl::Parse(c).has_value()) << c;
    }
}

TEST(WebUrl, OriginIsWhatTheClientIsBuiltFrom) {
    // The default port is written out even when the input omits it.
    EXPECT_EQ(WebUrl::Parse("http://127.0.0.1/x")->Origin(), "http://127.0.0.1:80");
    EXPECT_EQ(WebUrl::Parse("https://[::1]:8443/")->Origin(), "https://[::1]:8443");
}

}  // namespace
