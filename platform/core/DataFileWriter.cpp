#include "platform/core/DataFileWriter.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/core/DataShorthands.h"

namespace platform {
namespace {

using Json = nlohmann::json;
using Keys = std::span<const std::string_view>;

// Where a key goes among its object's: the listed ones first in their order, the rest by name after
// them, and `last` ones at the very end.
constexpr std::string_view kNodeFirst[] = {"template", "name",  "tag",       "active", "position",
                                           "rotation", "scale", "transform", "rect"};
constexpr std::string_view kNodeLast[] = {"mesh", "behaviours", "children"};
constexpr std::string_view kBehaviourFirst[] = {"type", "enabled", "settings"};
constexpr std::string_view kRectFirst[] = {"anchorMin", "anchorMax", "pivot", "anchoredPosition",
                                           "sizeDelta"};
constexpr std::string_view kTransformFirst[] = {"position", "rotation", "scale"};
constexpr std::string_view kMeshFirst[] = {"shape", "material",    "materials",
                                           "color", "castShadows", "receiveShadows"};

std::vector<std::string> OrderedKeys(const Json& object, Keys first, Keys last = {}) {
    std::vector<std::string> keys;
    for (std::string_view k : first)
        if (object.contains(k)) keys.emplace_back(k);
    for (auto& [k, v] : object.items())
        if (std::find(first.begin(), first.end(), k) == first.end() &&
            std::find(last.begin(), last.end(), k) == last.end())
            keys.push_back(k);
    for (std::string_view k : last)
        if (object.contains(k)) keys.emplace_back(k);
    return keys;
}

std::string Quoted(const std::string& s) {
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

enum class Kind { Plain, Behaviours, Behaviour, Rect, Transform, Mesh };

std::vector<std::string> KeysOf(const Json& object, Kind kind) {
    switch (kind) {
        case Kind::Behaviour:
            return OrderedKeys(object, kBehaviourFirst);
        case Kind::Rect:
            return OrderedKeys(object, kRectFirst);
        case Kind::Transform:
            return OrderedKeys(object, kTransformFirst);
        case Kind::Mesh:
            return OrderedKeys(object, kMeshFirst);
        case Kind::Plain:
        case Kind::Behaviours:
            break;
    }
    return OrderedKeys(object, {});
}

// What a node's own key holds, for its order.
Kind KindOfNodeKey(std::string_view key) {
    return key == "rect"        ? Kind::Rect
           : key == "transform" ? Kind::Transform
           : key == "mesh"      ? Kind::Mesh
                                : Kind::Plain;
}

void Inline(const Json& v, Kind kind, std::string& out) {
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (const std::string& k : KeysOf(v, kind)) {
            if (!first) out += ", ";
            first = false;
            out += Quoted(k) + ": ";
            Inline(v[k], Kind::Plain, out);
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            Inline(v[i], kind == Kind::Behaviours ? Kind::Behaviour : Kind::Plain, out);
        }
        out += ']';
    } else if (v.is_number()) {
        out += DataFileWriter::Number(v);
    } else if (v.is_string()) {
        out += Quoted(v.get_ref<const std::string&>());
    } else {
        out += v.dump();
    }
}

std::string Inline(const Json& v, Kind kind = Kind::Plain) {
    std::string s;
    Inline(v, kind, s);
    return s;
}

void Indent(std::string& out, size_t indent) {
    out.append(indent, ' ');
}

// `prefix` (a key, or nothing) and `v` from column `indent`, then `suffix`: on one line when they fit,
// else one member a line.
void Block(const std::string& prefix, const Json& v, Kind kind, size_t indent, const std::string& suffix,
           std::string& out) {
    std::string line = Inline(v, kind);
    bool container = (v.is_object() || v.is_array()) && !v.empty();
    if (indent + prefix.size() + line.size() + suffix.size() <= DataFileWriter::kLineWidth || !container) {
        Indent(out, indent);
        out += prefix + line + suffix + "\n";
        return;
    }
    Indent(out, indent);
    out += prefix + (v.is_object() ? "{" : "[") + "\n";
    if (v.is_object()) {
        std::vector<std::string> keys = KeysOf(v, kind);
        for (size_t i = 0; i < keys.size(); ++i)
            Block(Quoted(keys[i]) + ": ", v[keys[i]], Kind::Plain, indent + 2, i + 1 < keys.size() ? "," : "",
                  out);
    } else {
        for (size_t i = 0; i < v.size(); ++i)
            Block("", v[i], Kind::Plain, indent + 2, i + 1 < v.size() ? "," : "", out);
    }
    Indent(out, indent);
    out += (v.is_object() ? "}" : "]") + suffix + "\n";
}

// A behaviour entry: on one line when it fits, else its settings one a line below it.
void WriteBehaviour(const Json& entry, size_t indent, const std::string& suffix, std::string& out) {
    auto settings = entry.find("settings");
    if (!entry.is_object() || settings == entry.end() || !settings->is_object() || settings->empty() ||
        indent + Inline(entry, Kind::Behaviour).size() + suffix.size() <= DataFileWriter::kLineWidth) {
        Block("", entry, Kind::Behaviour, indent, suffix, out);
        return;
    }
    Indent(out, indent);
    out += '{';
    for (const std::string& k : KeysOf(entry, Kind::Behaviour))
        if (k != "settings") out += Quoted(k) + ": " + Inline(entry[k]) + ", ";
    out += "\"settings\": {\n";
    std::vector<std::string> keys = KeysOf(*settings, Kind::Plain);
    for (size_t i = 0; i < keys.size(); ++i)
        Block(Quoted(keys[i]) + ": ", (*settings)[keys[i]], Kind::Plain, indent + 2,
              i + 1 < keys.size() ? "," : "", out);
    Indent(out, indent);
    out += "}}" + suffix + "\n";
}

// Fields joined on the node's line; one that would pass the width goes on a line of its own, deeper
// than the children, so a wide node still reads as one.
void PlaceFields(const std::vector<std::string>& fields, size_t indent, const std::string& close,
                 std::string& out) {
    std::string line(indent, ' ');
    line += '{';
    for (size_t i = 0; i < fields.size(); ++i) {
        size_t reserve = i + 1 == fields.size() ? close.size() : 1;
        if (i && line.size() + 2 + fields[i].size() + reserve > DataFileWriter::kLineWidth) {
            out += line + ",\n";
            line.assign(indent + 4, ' ');
        } else if (i) {
            line += ", ";
        }
        line += fields[i];
    }
    out += line + close + "\n";
}

void WriteNode(const Json& original, bool certainlyNew, size_t indent, const std::string& suffix,
               std::string& out) {
    if (!original.is_object()) {
        Block("", original, Kind::Plain, indent, suffix, out);
        return;
    }
    Json node = original;
    bool fresh = certainlyNew && !node.contains("template");
    shorthand::Shorten(node, fresh);

    std::vector<std::string> fields;
    for (const std::string& k : OrderedKeys(node, kNodeFirst, kNodeLast))
        if (k != "behaviours" && k != "children")
            fields.push_back(Quoted(k) + ": " + Inline(node[k], KindOfNodeKey(k)));

    // The children close the node's line by opening their list.
    const Json* children = nullptr;
    std::string childrenField, close = "}" + suffix;
    if (auto it = node.find("children"); it != node.end()) {
        if (it->is_array() && !it->empty()) {
            children = &*it;
            childrenField = "\"children\": [";
            close.clear();
        } else {
            childrenField = "\"children\": " + Inline(*it);
        }
    }

    auto behaviours = node.find("behaviours");
    if (behaviours != node.end()) {
        std::string inlined = "\"behaviours\": " + Inline(*behaviours, Kind::Behaviours);
        size_t reserve = childrenField.empty() ? close.size() : 1;
        if (indent + 4 + inlined.size() + reserve > DataFileWriter::kLineWidth && behaviours->is_array() &&
            !behaviours->empty()) {
            // Too wide for any line: one a line below the node, their list closed before the children.
            fields.push_back("\"behaviours\": [");
            PlaceFields(fields, indent, "", out);
            for (size_t i = 0; i < behaviours->size(); ++i)
                WriteBehaviour((*behaviours)[i], indent + 4, i + 1 < behaviours->size() ? "," : "", out);
            Indent(out, indent + 2);
            out += "]" + (childrenField.empty() ? "" : ", " + childrenField) + close + "\n";
            fields.clear();
        } else {
            fields.push_back(inlined);
        }
    }
    if (!fields.empty() || behaviours == node.end()) {
        if (!childrenField.empty()) fields.push_back(childrenField);
        PlaceFields(fields, indent, close, out);
    }

    if (!children) return;
    for (size_t i = 0; i < children->size(); ++i)
        WriteNode((*children)[i], fresh, indent + 2, i + 1 < children->size() ? "," : "", out);
    Indent(out, indent);
    out += "]}" + suffix + "\n";
}

}  // namespace

std::string DataFileWriter::Number(const Json& number) {
    if (!number.is_number_float()) return number.dump();
    double d = number.get<double>();
    float f = float(d);
    if (!std::isfinite(f)) return number.dump();
    if (f == 0) return std::signbit(f) ? "-0.0" : "0";
    // fmt rather than std::to_chars, which the web build's library lacks for floats. Its shortest
    // digits come in fixed notation up to 1e16; below that the fewest digits in %g style may be shorter.
    // Either must come back through the reader's path: a double parsed, then narrowed.
    auto readsBack = [f](const std::string& t) {
        Json back = Json::parse(t, nullptr, false);
        return back.is_number() && back.get<float>() == f;
    };
    std::string text = fmt::format("{}", f);
    for (int digits = 1; digits <= 9; ++digits) {
        std::string g = fmt::format("{:.{}g}", f, digits);
        if (!readsBack(g)) continue;
        if (g.size() < text.size() || !readsBack(text)) text = g;
        break;
    }
    return text;
}

std::string DataFileWriter::Write(const Json& doc) {
    std::string out;
    bool scene = doc.is_object() && doc.size() == 1 && doc.contains("objects") && doc["objects"].is_array();
    if (!scene) {
        WriteNode(doc, true, 0, "", out);
        return out;
    }
    const Json& objects = doc["objects"];
    if (objects.empty()) return "{\"objects\": []}\n";
    out += "{\"objects\": [\n";
    for (size_t i = 0; i < objects.size(); ++i)
        WriteNode(objects[i], true, 2, i + 1 < objects.size() ? "," : "", out);
    out += "]}\n";
    return out;
}

}  // namespace platform
