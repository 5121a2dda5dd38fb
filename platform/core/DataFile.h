// Reading scenes and templates from JSON data files. An object node:
//   {"name": "Coin", "tag": "Coin", "active": true,
//    "transform": {"position": [0,1,0], "rotation": [0,90,0], "scale": [1,1,1]},
//    (or, compactly, "position", "rotation" and "scale" on the node itself)
//    "behaviours": [{"type": "OnBonusCoin", "enabled": true, "settings": {"value": 1}}],
//    "children": [ ...nodes... ]}
// or a copy of a template with optional overrides: {"template": "RoadElements/Coin", "name": ..., ...}.
// Inside a copy, a behaviour entry changes the copy's behaviour of that type and a child node named like
// one of the copy's children changes that child; anything else is added.
// A scene file is {"objects": [ ...nodes... ]}; a template file is one node. Two short forms stand for
// what nodes repeat most, "rect": "stretch" and "mesh": {...} (see DataShorthands.h); DataFileWriter
// writes files in the layout they are kept in.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {

class Engine;
class SceneObject;
class LoadContext;

class DataFile {
  public:
    // Parses without exceptions; on failure `error` says where in the file and why. `text`, when
    // given, receives the file as read.
    static bool Parse(const std::filesystem::path& file, nlohmann::json& out, std::string& error,
                      std::string* text = nullptr);
    static bool LoadScene(Engine& engine, const std::filesystem::path& file, std::vector<SceneObject*>& roots,
                          std::string& error);
    // `outer` is the context of the file that names this template, if any: the load's limits go on.
    static SceneObject* LoadTemplate(Engine& engine, const std::filesystem::path& file, std::string& error,
                                     LoadContext* outer = nullptr);

    // Modules may give object nodes keys of their own, e.g. a UI rectangle.
    using KeyHandler = std::function<bool(SceneObject&, const nlohmann::json&, LoadContext&)>;
    static void RegisterObjectKey(std::string key, KeyHandler handler);

    static SceneObject* BuildObject(Engine& engine, const nlohmann::json& node, SceneObject* parent,
                                    LoadContext& ctx);
    // Deeper nesting, counted across the templates inside templates, is refused with the file, the
    // place and the chain of files rather than exhausting the stack.
    static constexpr int kMaxDepth = 200;

  private:
    static bool ApplyNode(Engine& engine, const nlohmann::json& node, SceneObject& o, LoadContext& ctx,
                          bool overriding);
};

}  // namespace platform
