// A font resource: which of the front end's faces a label draws with. A ".font" file names the face,
// {"face": "DejaVuSans-Bold"}, so a scene or the game can swap a label's font by resource path.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Resource.h"

namespace platform {

class FontAsset : public Resource {
  public:
    // Makes font files loadable.
    static void Register();

    static constexpr const char* kExtension = ".font";
    std::string face = "DejaVuSans";  // what Text::font takes

    static bool IsKnownFace(std::string_view face);
    static std::unique_ptr<Resource> Load(const std::filesystem::path& file, std::string& error);
};

}  // namespace platform
