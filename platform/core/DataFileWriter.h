// Writes scenes and templates in the one layout people read and diff: a node a line, its children
// indented two spaces below it, fields in a fixed order, numbers in the shortest form that reads back
// to the same float, and the short forms for a stretched rectangle and a mesh node.
//   {"objects": [
//     {"name": "Map", "position": [0, 0, 1], "behaviours": [{"type": "SmoothScroll"}], "children": [
//       {"name": "Land", "scale": [44, 26, 0.1], "mesh": {"material": "Materials/Road/Grass"}}
//     ]}
//   ]}
// A node whose line would pass kLineWidth goes on over lines of its own, indented deeper than its
// children; behaviours too wide for any line go one a line below the node, and any value still too
// wide opens one member a line, so only a single string wider than a line can make one longer.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace platform {

class DataFileWriter {
  public:
    static constexpr size_t kLineWidth = 200;

    // `doc` as parsed from a scene ({"objects": [...]}) or a template (one node) file.
    static std::string Write(const nlohmann::json& doc);
    // A number as the writer puts it: integers as they are, other numbers as the shortest text that
    // reads back to the same float ("-0.0" keeps its sign).
    static std::string Number(const nlohmann::json& number);
};

}  // namespace platform
