// The page's side is web/storage.js, which puts `sprintwayStorage` on the module. A build without it
// (the node build, whose folder is the real disk) keeps everything, as on the desktop.
#include <emscripten.h>

#include "platform/store/HostStorage.h"

namespace platform {
namespace {

// clang-format off
EM_JS(int, sprintway_storage_keeps, (), {
    const storage = Module["sprintwayStorage"];
    return !storage || storage.keeps ? 1 : 0;
});

EM_JS(int, sprintway_storage_copies, (), {
    return Module["sprintwayStorage"] ? 1 : 0;
});

EM_JS(void, sprintway_storage_wrote, (const char* file), {
    const storage = Module["sprintwayStorage"];
    if (storage) storage.wrote(UTF8ToString(file));
});
// clang-format on

}  // namespace

bool HostStorage::Keeps() {
    return sprintway_storage_keeps() != 0;
}

void HostStorage::Wrote(const std::filesystem::path& file) {
    sprintway_storage_wrote(file.c_str());
}

bool HostStorage::CopiesWholeFiles() {
    return sprintway_storage_copies() != 0;
}

}  // namespace platform
