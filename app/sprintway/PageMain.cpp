// The game's page: the page's query parameters are the command line's flags (?bot=1&seed=3 is
// --bot --seed 3; set=key=value may repeat; trace=1 sends each frame's trace line to the page), the
// data packaged with the page is the assets folder, and the browser's own storage is the data folder.
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/sprintway/App.h"
#include "app/sprintway/Modules.h"

namespace {

// clang-format off
// One argument a line. The server-time server answers on its own port of the page's host, unless the
// query names another address.
EM_JS(char*, sprintway_page_arguments, (), {
    const query = new URLSearchParams(location.search);
    const flags = new Set(["bot", "fullscreen", "headless"]);
    const out = [];
    if (location.hostname)
        out.push("--set", "serverTime.url=" + location.protocol + "//" + location.hostname + ":8089/");
    query.forEach(function (value, key) {
        if (key === "trace") return;
        if (key === "set") out.push("--set", value);
        else if (flags.has(key)) { if (value !== "0" && value !== "false") out.push("--" + key); }
        else out.push("--" + key, value);
    });
    const text = out.join("\n");
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});
EM_JS(int, sprintway_page_traces, (), {
    const value = new URLSearchParams(location.search).get("trace");
    return value !== null && value !== "0" && value !== "false" ? 1 : 0;
});
// clang-format on

}  // namespace

int main(int, char** argv) {
    std::vector<std::string> args = {argv[0], "--assets", "/assets", "--data-dir", "/data"};
    char* text = sprintway_page_arguments();
    std::string all = text;
    free(text);
    for (size_t start = 0; !all.empty() && start <= all.size();) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    sprintway::SendTraceToPage(sprintway_page_traces() != 0);
    std::vector<char*> pointers;
    for (std::string& a : args)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);
    // The options are copied out of the arguments before the frames start.
    return sprintway::RunApp(int(pointers.size() - 1), pointers.data());
}
