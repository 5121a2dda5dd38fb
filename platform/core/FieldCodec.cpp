#include "platform/core/FieldCodec.h"

#include <cstdlib>

#include "platform/core/Maths.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

bool ReadFloats(const nlohmann::json& j, float* out, int n, LoadContext& ctx) {
    if (!j.is_array() || int(j.size()) != n) return ctx.Fail("an array of " + std::to_string(n) + " numbers");
    for (int i = 0; i < n; ++i) {
        // The index joins the path only on failure, so the message points at the element itself.
        // Elements before it have already been written to out.
        if (!j[size_t(i)].is_number()) {
            PathScope scope(ctx, size_t(i));
            return ctx.Fail("a number");
        }
        out[i] = j[size_t(i)].get<float>();
    }
    return true;
}

bool ReadColor(const nlohmann::json& j, Color& out, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Seven characters means RGB and nine means RGBA; the digit search starts at 1 to skip the
        // '#'.
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) return ctx.Fail("a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Each channel is two hex digits scaled to 0..1: "#FF8000" gives 255/255 = 1, 128/255 =
        // about 0.502 and 0, with alpha 1 because no fourth pair is present.
        auto channel = [&](size_t at) {
            return float(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
        };
        out = Color(channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f);
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so a three-number array gives an opaque colour.
        float c[4] = {1, 1, 1, 1};
        if (!ReadFloats(j, c, int(j.size()), ctx)) return false;
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    return ctx.Fail("a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
}

bool ReadEuler(const nlohmann::json& j, glm::quat& out, LoadContext& ctx) {
    glm::vec3 d;
    if (!ReadFloats(j, &d[0], 3, ctx)) return false;
    out = FromEulerDegrees(d);
    return true;
}

bool ReadObjectReference(const nlohmann::json& j, LoadContext& ctx,
                         std::function<void(SceneObject*)> assign) {
    if (j.is_null()) {
        assign(nullptr);
        return true;
    }
    // True here means only that the reference is well formed. Whether the object exists is known
    // once ResolveDeferred runs, so whatever assign writes to must still be in place then.
    if (j.is_object() && j.size() == 1 && j.contains("object") && j["object"].is_string()) {
        ctx.DeferObject(j["object"].get<std::string>(), std::move(assign));
        return true;
    }
    if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string()) {
        std::string path = j["template"].get<std::string>();
        SceneObject* t = ctx.LoadTemplate(path);
        if (!t) return ctx.Fail("an existing template (\"" + path + "\" could not be loaded)");
        assign(t);
        return true;
    }
    return ctx.Fail("null, {\"object\": \"Path/In/File\"} or {\"template\": \"Resource/Path\"}");
}

void FieldCodec<ObjectRef>::Remap(ObjectRef& ref, const RemapTable& map) {
    // The cast from void* holds only because the id came from an object reference, so its slot
    // stores a SceneObject pointer. If the mapped id no longer resolves, the reference is rebuilt
    // from null.
    ref = ObjectRef(static_cast<SceneObject*>(HandleTable::Resolve(map.Map(ref.Id()))));
}

// The first match in the object's own behaviour order wins, and null means none matched. The test
// is a plain function pointer, so a lambda passed here cannot capture anything.
Behaviour* FindBehaviourOfType(SceneObject* object, bool (*matches)(Behaviour*)) {
    for (Behaviour* b : object->Behaviours())
        if (matches(b)) return b;
    return nullptr;
}

}  // namespace platform
