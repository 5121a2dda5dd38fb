// Reading ".mat" files: {"shader": "Standard", "color": [1, 0, 0], "colors": {"_EmissionColor": "#202020"},
// "floats": {"_Glossiness": 0.5}, "texture": "Pictures/Road"}; every key is optional, "color" is
// "_Color". A bad file fails with the file, the path inside it and what was expected.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/render/Material.h"

namespace platform {

class LoadContext;

bool ReadMaterial(const nlohmann::json& doc, Material& out, LoadContext& ctx);
// A loader for the resource cache.
std::unique_ptr<Resource> LoadMaterialFile(const std::filesystem::path& file, std::string& error);

}  // namespace platform
