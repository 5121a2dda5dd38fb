/*
 * Flips a frame into PNG row order and writes it through stb_image_write, and picks a time-stamped
 * file name that is not yet taken.
 */
#include "platform/frontend/Screenshot.h"

#include <stb/stb_image_write.h>

#include <fmt/format.h>
#include <cstring>
#include <ctime>
#include <system_error>

namespace platform {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    // The sizes are checked for sign before they are widened to size_t, so the product cannot wrap
    // through a negative value.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        error = "no pixels to write";
        return false;
    }
    std::error_code ec;
    // Passing ec keeps this from throwing; a folder that could not be made shows up as a failed
    // write below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    size_t stride = size_t(width) * 4;
    std::vector<uint8_t> upright(stride * size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(upright.data() + stride * size_t(y), rgba.data() + stride * size_t(height - 1 - y),
                    stride);
    if (!stbi_write_png(file.string().c_str(), width, height, 4, upright.data(), int(stride))) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path path = folder / fmt::format("screenshot-{}.png", stamp);
    // The stamp counts whole seconds, so a second shot within one gets "-2", a third "-3".
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = folder / fmt::format("screenshot-{}-{}.png", stamp, n);
    return path;
}

}  // namespace platform
