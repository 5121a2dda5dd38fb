#include "platform/core/DataFile.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "platform/core/DataShorthands.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonError.h"
#include "platform/core/JsonLocate.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeRegistry.h"

namespace platform {
namespace {

std::map<std::string, DataFile::KeyHandler, std::less<>>& KeyHandlers() {
    // Created on first use, so a module can register keys during static initialization in whatever
    // order source files run.
    static std::map<std::string, DataFile::KeyHandler, std::less<>> handlers;
    return handlers;
}

// Each part is decoded into a local first, so a value that fails to read leaves the object's
// transform as it was.
bool ReadTransformPart(SceneObject& o, const std::string& key, const nlohmann::json& value,
                       LoadContext& ctx) {
    if (key == "position") {
        glm::vec3 p;
        if (!FieldCodec<glm::vec3>::Read(value, p, ctx)) return false;
        o.SetLocalPosition(p);
    } else if (key == "rotation") {
        glm::quat q;
        if (!FieldCodec<glm::quat>::Read(value, q, ctx)) return false;
        o.SetLocalRotation(q);
    } else if (key == "scale") {
        glm::vec3 sc;
        if (!FieldCodec<glm::vec3>::Read(value, sc, ctx)) return false;
        o.SetLocalScale(sc);
    } else {
        return ctx.Fail("position, rotation or scale");
    }
    return true;
}

// The first behaviour of each type on a copy, found once for all its entries rather than by a search
// per entry that grows with them.
using FirstOfType = std::unordered_map<const TypeInfo*, Behaviour*>;

bool ReadSetting(Behaviour& b, const TypeInfo& type, const std::string& name, const nlohmann::json& setting,
                 LoadContext& ctx) {
    for (auto& f : type.fields)
        if (f.name == name) return f.read(b, setting, ctx);
    return ctx.Fail("a setting of " + type.name + " (\"" + name + "\" is not one)");
}

// On a copy of a template (`firstOfType` given) an entry changes the copy's first behaviour of its
// type, and adds one only when there is none.
Behaviour* BehaviourFor(SceneObject& o, const TypeInfo& type, FirstOfType* firstOfType) {
    if (firstOfType)
        if (auto it = firstOfType->find(&type); it != firstOfType->end()) return it->second;
    Behaviour* b = o.AddBehaviourOf(type);
    if (firstOfType) firstOfType->emplace(&type, b);
    return b;
}

bool ReadBehaviour(SceneObject& o, const nlohmann::json& entry, LoadContext& ctx, FirstOfType* firstOfType) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
        return ctx.Fail("a behaviour: {\"type\": \"Name\", \"settings\": {...}}");
    std::string typeName = entry["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->create) {
        PathScope scope(ctx, "type");
        return ctx.Fail("a registered behaviour type (\"" + typeName + "\" is not one)");
    }
    Behaviour* b = BehaviourFor(o, *type, firstOfType);
    for (auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        PathScope scope(ctx, key);
        if (key == "enabled") {
            if (!value.is_boolean()) return ctx.Fail("true or false");
            b->SetEnabled(value.get<bool>());
        } else if (key == "settings") {
            if (!value.is_object()) return ctx.Fail("an object of settings");
            for (auto& [name, setting] : value.items()) {
                PathScope field(ctx, name);
                if (!ReadSetting(*b, *type, name, setting, ctx)) return false;
            }
        } else {
            return ctx.Fail("type, enabled or settings");
        }
    }
    return true;
}

// The mesh form does what its long entry, put first among the node's behaviours, would do.
bool ReadMesh(SceneObject& o, const nlohmann::json& mesh, LoadContext& ctx, bool overriding) {
    PathScope scope(ctx, "mesh");
    constexpr const char* kExpected =
        "a mesh: {\"shape\": \"box\", \"material\": \"Materials/Name\"} (also \"materials\", "
        "\"color\", \"castShadows\", \"receiveShadows\")";
    if (!mesh.is_object()) return ctx.Fail(kExpected);
    for (auto& [key, value] : mesh.items()) {
        bool known = false;
        for (auto& k : shorthand::kMeshKeys)
            known = known || key == k.shortKey;
        if (!known) {
            PathScope field(ctx, key);
            return ctx.Fail(kExpected);
        }
    }
    if (mesh.contains("material") && mesh.contains("materials")) {
        PathScope field(ctx, "materials");
        return ctx.Fail("either \"material\" or \"materials\", not both");
    }
    if (auto it = mesh.find("shape"); it != mesh.end() && !it->is_string()) {
        PathScope field(ctx, "shape");
        return ctx.Fail("a mesh shape (string)");
    }
    const TypeInfo* type = TypeRegistry::Find(shorthand::kMeshType);
    if (!type || !type->create) return ctx.Fail("a registered MeshRenderer type (the mesh form makes one)");
    FirstOfType firstOfType;
    if (overriding)
        for (Behaviour* b : o.Behaviours())
            firstOfType.emplace(&b->Type(), b);
    Behaviour* b = BehaviourFor(o, *type, overriding ? &firstOfType : nullptr);
    for (auto& k : shorthand::kMeshKeys) {
        auto it = mesh.find(k.shortKey);
        std::string setting(k.setting);
        if (k.shortKey == "shape") {
            nlohmann::json shape =
                it != mesh.end() ? *it : nlohmann::json(std::string(shorthand::kDefaultShape));
            PathScope field(ctx, "shape");
            if (!ReadSetting(*b, *type, setting, shape, ctx)) return false;
        } else if (it != mesh.end()) {
            PathScope field(ctx, k.shortKey);
            nlohmann::json value = k.shortKey == "material" ? nlohmann::json::array({*it}) : *it;
            if (k.shortKey == "material" && !it->is_string()) return ctx.Fail("a material path (string)");
            if (!ReadSetting(*b, *type, setting, value, ctx)) return false;
        }
    }
    return true;
}

// How many objects a copy of `o` makes and how many levels tall it is. Recursion is safe: every tree
// a load builds was held to the depth limit.
void Measure(const SceneObject& o, int level, size_t& count, int& height) {
    ++count;
    height = std::max(height, level);
    for (const SceneObject* c : o.Children())
        if (!c->IsDestroyed()) Measure(*c, level + 1, count, height);
}

// A file is kept a node a line, so the line of the failing place is where to look.
std::string ErrorWithLine(const LoadContext& ctx, const std::string& text) {
    if (ctx.FailedAt().empty()) return ctx.Error();
    return ctx.Error() + " (line " + std::to_string(JsonLineOf(text, ctx.FailedAt())) + ")";
}

}  // namespace

// Registering a key again replaces its handler. Built-in keys are matched first in ApplyNode, so a
// handler registered under one of those names is not reached.
void DataFile::RegisterObjectKey(std::string key, KeyHandler handler) {
    KeyHandlers()[std::move(key)] = std::move(handler);
}

bool DataFile::Parse(const std::filesystem::path& file, nlohmann::json& out, std::string& error,
                     std::string* textOut) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    out = nlohmann::json::parse(text, nullptr, false);
    if (!out.is_discarded()) {
        if (textOut) *textOut = std::move(text);
        return true;
    }
    error = file.string() + ": not valid JSON: " + JsonParseError(text);
    return false;
}

SceneObject* DataFile::BuildObject(Engine& engine, const nlohmann::json& node, SceneObject* parent,
                                   LoadContext& ctx) {
    if (!node.is_object()) {
        ctx.Fail("an object node");
        return nullptr;
    }
    if (!ctx.CheckDepth(1, kMaxDepth)) return nullptr;
    SceneObject* o = nullptr;
    bool overriding = false;
    if (node.contains("template")) {
        PathScope scope(ctx, "template");
        if (!node["template"].is_string()) {
            ctx.Fail("a template path (string)");
            return nullptr;
        }
        SceneObject* t = ctx.LoadTemplate(node["template"].get<std::string>());
        if (!t) {
            ctx.Fail("an existing template (\"" + node["template"].get<std::string>() +
                     "\" could not be loaded)");
            return nullptr;
        }
        size_t count = 0;
        int height = 0;
        Measure(*t, 1, count, height);
        if (!ctx.CheckDepth(height, kMaxDepth) || !ctx.CountObjects(count)) return nullptr;
        RemapTable map;
        o = engine.CloneTree(*t, parent, map);
        engine.RemapTree(*o, map);
        overriding = true;
    } else {
        if (!node.contains("name") || !node["name"].is_string()) {
            PathScope scope(ctx, "name");
            ctx.Fail("a name (string)");
            return nullptr;
        }
        if (!ctx.CountObjects(1)) return nullptr;
        o = engine.NewObject(node["name"].get<std::string>(), parent);
    }
    if (!parent) ctx.AddRoot(o);
    return ApplyNode(engine, node, *o, ctx, overriding) ? o : nullptr;
}

bool DataFile::ApplyNode(Engine& engine, const nlohmann::json& node, SceneObject& o, LoadContext& ctx,
                         bool overriding) {
    DepthScope depth(ctx);
    // Keys are read in name order; the mesh form is read where its long entry would be, with the
    // behaviours.
    const nlohmann::json* mesh = nullptr;
    if (auto it = node.find("mesh"); it != node.end()) mesh = &*it;
    for (auto& [key, value] : node.items()) {
        if (key == "template" || key == "mesh") continue;
        if (mesh && key >= "behaviours") {
            if (!ReadMesh(o, *mesh, ctx, overriding)) return false;
            mesh = nullptr;
        }
        PathScope scope(ctx, key);
        if (key == "name") {
            if (!value.is_string()) return ctx.Fail("a name (string)");
            o.SetName(value.get<std::string>());
        } else if (key == "tag") {
            if (!value.is_string()) return ctx.Fail("a tag (string)");
            o.SetTag(value.get<std::string>());
        } else if (key == "active") {
            if (!value.is_boolean()) return ctx.Fail("true or false");
            o.SetActive(value.get<bool>());
        } else if (key == "transform") {
            if (!value.is_object()) return ctx.Fail("an object with position, rotation and scale");
            for (auto& [part, v] : value.items()) {
                PathScope field(ctx, part);
                if (!ReadTransformPart(o, part, v, ctx)) return false;
            }
        } else if (key == "position" || key == "rotation" || key == "scale") {
            if (!ReadTransformPart(o, key, value, ctx)) return false;
        } else if (key == "behaviours") {
            if (!value.is_array()) return ctx.Fail("an array of behaviours");
            FirstOfType firstOfType;
            if (overriding)
                for (Behaviour* b : o.Behaviours())
                    firstOfType.emplace(&b->Type(), b);
            for (size_t i = 0; i < value.size(); ++i) {
                PathScope item(ctx, i);
                if (!ReadBehaviour(o, value[i], ctx, overriding ? &firstOfType : nullptr)) return false;
            }
        } else if (key == "children") {
            if (!value.is_array()) return ctx.Fail("an array of object nodes");
            for (size_t i = 0; i < value.size(); ++i) {
                PathScope item(ctx, i);
                // Inside a copy of a template a child node with a child's name changes that child.
                SceneObject* existing = nullptr;
                const auto& child = value[i];
                if (overriding && child.is_object() && !child.contains("template") &&
                    child.contains("name") && child["name"].is_string())
                    for (SceneObject* c : o.Children())
                        if (c->Name() == child["name"].get_ref<const std::string&>()) {
                            existing = c;
                            break;
                        }
                if (existing) {
                    if (!ApplyNode(engine, child, *existing, ctx, true)) return false;
                } else if (!BuildObject(engine, child, &o, ctx)) {
                    return false;
                }
            }
        } else if (auto it = KeyHandlers().find(key); it != KeyHandlers().end()) {
            if (key == "rect" && value.is_string()) {
                if (value != std::string(shorthand::kStretch))
                    return ctx.Fail(
                        "a rectangle: \"stretch\" or an object with anchorMin, anchorMax, pivot, "
                        "anchoredPosition, sizeDelta");
                if (!it->second(o, shorthand::StretchRect(), ctx)) return false;
            } else if (!it->second(o, value, ctx)) {
                return false;
            }
        } else {
            std::string known =
                "name, tag, active, transform, position, rotation, scale, behaviours, mesh, children or "
                "template";
            for (auto& [k, h] : KeyHandlers())
                known += ", " + k;
            return ctx.Fail(known);
        }
    }
    return !mesh || ReadMesh(o, *mesh, ctx, overriding);
}

bool DataFile::LoadScene(Engine& engine, const std::filesystem::path& file, std::vector<SceneObject*>& roots,
                         std::string& error) {
    nlohmann::json doc;
    std::string text;
    if (!Parse(file, doc, error, &text)) return false;
    LoadContext ctx(file.string());
    bool ok = doc.is_object() && doc.contains("objects") && doc["objects"].is_array() && doc.size() == 1;
    if (!ok) ctx.Fail("{\"objects\": [ ...object nodes... ]}");
    if (ok) {
        PathScope scope(ctx, "objects");
        auto& nodes = doc["objects"];
        for (size_t i = 0; i < nodes.size() && ok; ++i) {
            PathScope item(ctx, i);
            ok = BuildObject(engine, nodes[i], nullptr, ctx) != nullptr;
        }
    }
    if (ok) ok = ctx.ResolveDeferred();
    if (!ok) {
        error = ErrorWithLine(ctx, text);
        for (SceneObject* r : ctx.Roots())
            engine.Destroy(r);
        return false;
    }
    roots = ctx.Roots();
    return true;
}

SceneObject* DataFile::LoadTemplate(Engine& engine, const std::filesystem::path& file, std::string& error,
                                    LoadContext* outer) {
    nlohmann::json doc;
    std::string text;
    if (!Parse(file, doc, error, &text)) return nullptr;
    LoadContext ctx(file.string(), outer);
    SceneObject* root = BuildObject(engine, doc, nullptr, ctx);
    bool ok = root && ctx.ResolveDeferred();
    if (!ok) {
        error = ErrorWithLine(ctx, text);
        for (SceneObject* r : ctx.Roots())
            engine.Destroy(r);
        return nullptr;
    }
    return root;
}

}  // namespace platform
