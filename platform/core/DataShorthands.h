// The short forms of the two things data files repeat most: the rectangle that fills its parent, and
// a node that is just a mesh. Both the reader and the writer of data files go through here, so a
// short form always means exactly the long form it stands for.
//   "rect": "stretch"   is {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
//                           "sizeDelta": [0, 0]} (the pivot is left alone)
//   "mesh": {"shape": "sphere", "material": "Materials/X", "castShadows": false}
//                       is a MeshRenderer entry put first among the node's behaviours, with the shape
//                       "box" when none is given; "materials" takes several, "color" and
//                       "receiveShadows" pass through.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace platform {

namespace shorthand {

inline constexpr std::string_view kStretch = "stretch";
inline constexpr std::string_view kMeshType = "MeshRenderer";
inline constexpr std::string_view kDefaultShape = "box";

// The long rectangle "stretch" stands for.
const nlohmann::json& StretchRect();

// One key of the mesh form and the MeshRenderer setting it fills. The list is in the order the long
// form's settings are read (by name), so both forms set the fields in the same order.
struct MeshKey {
    std::string_view shortKey;
    std::string_view setting;
};
inline constexpr MeshKey kMeshKeys[] = {
    {"castShadows", "castShadows"}, {"color", "color"}, {"material", "materials"},
    {"materials", "materials"},     {"shape", "mesh"},  {"receiveShadows", "receiveShadows"}};

// The node with its long forms replaced by short ones wherever the short one means exactly the same.
// A node that is certainly new (neither a copy of a template nor inside one) starts from the
// defaults, so there a missing offset and the middle pivot count as what they default to.
void Shorten(nlohmann::json& node, bool certainlyNew);
// The node with its short forms written out long (not its children); short forms it cannot read are
// left as they are, for the reader to refuse.
void Lengthen(nlohmann::json& node);

}  // namespace shorthand
}  // namespace platform
