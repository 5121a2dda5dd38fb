#include "platform/ui/FontAsset.h"

#include <nlohmann/json.hpp>

#include "platform/core/DataFile.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Resources.h"

namespace platform {

bool FontAsset::IsKnownFace(std::string_view face) {
    return face == "DejaVuSans" || face == "DejaVuSans-Bold";
}

std::unique_ptr<Resource> FontAsset::Load(const std::filesystem::path& file, std::string& error) {
    nlohmann::json doc;
    if (!DataFile::Parse(file, doc, error)) return nullptr;
    LoadContext ctx(file.string());
    // Exactly one key is allowed, so a stray setting is an error instead of being ignored.
    if (!doc.is_object() || doc.size() != 1 || !doc.contains("face")) {
        ctx.Fail("a font: {\"face\": \"DejaVuSans\"} or {\"face\": \"DejaVuSans-Bold\"}");
        error = ctx.Error();
        return nullptr;
    }
    PathScope scope(ctx, "face");
    const nlohmann::json& face = doc["face"];
    // The type is tested first because get throws on a non-string.
    if (!face.is_string() || !IsKnownFace(face.get<std::string>())) {
        ctx.Fail("\"DejaVuSans\" or \"DejaVuSans-Bold\"");
        error = ctx.Error();
        return nullptr;
    }
    auto font = std::make_unique<FontAsset>();
    font->face = face.get<std::string>();
    return font;
}

void FontAsset::Register() {
    Resources::RegisterLoader(kExtension, &FontAsset::Load);
}

}  // namespace platform
