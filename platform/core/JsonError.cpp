/*
 * Runs the JSON parser over a text only to learn whether and where it fails. The event handler
 * ignores every value, keeps no document and stores the text of a parse error, which is then
 * returned.
 */
#include "platform/core/JsonError.h"

#include <nlohmann/json.hpp>

namespace platform {
namespace {

// Collects the parser's complaint instead of throwing it.
struct ErrorCatcher : nlohmann::json_sax<nlohmann::json> {
    std::string message;
    // Returning true tells the parser to carry on; the value events exist only because the
    // interface requires them.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // The parser passes its exception object here instead of throwing it. Returning false ends the
    // parse, so the message describes the first error.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        message = ex.what();
        return false;
    }
};

}  // namespace

std::string JsonParseError(std::string_view text) {
    ErrorCatcher catcher;
    nlohmann::json::sax_parse(text.begin(), text.end(), &catcher);
    return catcher.message;
}

}  // namespace platform
