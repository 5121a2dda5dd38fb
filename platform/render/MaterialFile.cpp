#include "platform/render/MaterialFile.h"

#include <nlohmann/json.hpp>

#include "platform/core/DataFile.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/LoadContext.h"

namespace platform {

bool ReadMaterial(const nlohmann::json& doc, Material& out, LoadContext& ctx) {
    if (!doc.is_object()) return ctx.Fail("a material: {\"shader\": \"Standard\", \"color\": [r, g, b] ...}");
    for (auto& [key, value] : doc.items()) {
        PathScope scope(ctx, key);
        if (key == "shader" || key == "texture") {
            if (!value.is_string() || (key == "shader" && value.get<std::string>().empty()))
                return ctx.Fail(key == "shader" ? "a shader name" : "a picture's resource path (string)");
            if (key == "shader")
                out.SetShader(value.get<std::string>());
            else
                out.SetTexture(value.get<std::string>());
        } else if (key == "color") {
            Color c;
            if (!ReadColor(value, c, ctx)) return false;
            out.SetColor(c);
        } else if (key == "colors" || key == "floats") {
            if (!value.is_object()) return ctx.Fail("an object of properties by name");
            std::vector<std::pair<std::string, Color>> colors;
            std::vector<std::pair<std::string, float>> floats;
            for (auto& [name, v] : value.items()) {
                PathScope property(ctx, name);
                if (key == "colors") {
                    Color c;
                    if (!ReadColor(v, c, ctx)) return false;
                    colors.emplace_back(name, c);
                } else {
                    if (!v.is_number()) return ctx.Fail("a number");
                    floats.emplace_back(name, v.get<float>());
                }
            }
            // Set together: one at a time would search the properties so far for each.
            out.SetColors(std::move(colors));
            out.SetFloats(std::move(floats));
        } else {
            return ctx.Fail("shader, color, colors, floats or texture");
        }
    }
    return true;
}

std::unique_ptr<Resource> LoadMaterialFile(const std::filesystem::path& file, std::string& error) {
    nlohmann::json doc;
    if (!DataFile::Parse(file, doc, error)) return nullptr;
    LoadContext ctx(file.string());
    auto material = std::make_unique<Material>();
    // ReadMaterial writes into the material as it goes, so a failure leaves it half filled; it is
    // then dropped and null returned.
    if (!ReadMaterial(doc, *material, ctx)) {
        error = ctx.Error();
        return nullptr;
    }
    return material;
}

}  // namespace platform
