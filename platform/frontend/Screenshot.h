// Writing a drawn frame to a PNG file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// `rgba` holds rows bottom first, as GL reads them; the file gets them top first. Creates missing
// folders. False with `error` set when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);
// A fresh file name for a screenshot in `folder`: screenshot-YYYYMMDD-HHMMSS[-N].png.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder);

}  // namespace platform
