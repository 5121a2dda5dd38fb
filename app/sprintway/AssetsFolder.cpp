#include "app/sprintway/AssetsFolder.h"

namespace sprintway {

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path FindAssets(const std::string& given) {
    if (!given.empty()) return given;
    // An installed game has its data at a fixed place relative to itself, wherever it is started from.
    if (std::filesystem::path bin = ExecutableFolder(); !bin.empty()) {
        std::filesystem::path installed = (bin / SPRINTWAY_INSTALLED_ASSETS).lexically_normal();
        std::error_code ec;
        if (std::filesystem::is_directory(installed / "scenes", ec)) return installed;
    }
    return SPRINTWAY_ASSETS_DIR;
}

}  // namespace sprintway
