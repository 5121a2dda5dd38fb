// The data file layout: a node a line with its children indented below, fields in one order, numbers
// in their shortest float form, the short forms only where they mean exactly the long ones, and
// wide nodes wrapped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "platform/core/DataFileWriter.h"

using platform::DataFileWriter;
using Json = nlohmann::json;

namespace {

std::string Write(const char* json) {
    return DataFileWriter::Write(Json::parse(json));
}

}  // namespace

TEST(DataFileWriter, ANodeALineWithItsChildrenIndentedBelowInOneFieldOrder) {
    struct Case {
        const char* name;
        const char* json;
        const char* layout;
    };
    const Case cases[] = {
        {"a template",
         R"({"children": [{"position": [1, 2.5, 0], "name": "A"}, {"name": "B", "children": [{"name": "C"}]}],
             "behaviours": [{"settings": {"b": 1, "a": "x"}, "type": "T", "enabled": false}],
             "tag": "X", "name": "Root", "active": false})",
         "{\"name\": \"Root\", \"tag\": \"X\", \"active\": false, \"behaviours\": [{\"type\": \"T\", "
         "\"enabled\": "
         "false, \"settings\": {\"a\": \"x\", \"b\": 1}}], \"children\": [\n"
         "  {\"name\": \"A\", \"position\": [1, 2.5, 0]},\n"
         "  {\"name\": \"B\", \"children\": [\n"
         "    {\"name\": \"C\"}\n"
         "  ]}\n"
         "]}\n"},
        {"a copy with overrides",
         R"({"name": "Row", "scale": [2, 2, 2], "rotation": [0, 90, 0], "template": "Things/Pair",
             "position": [0, 0, 5], "children": []})",
         "{\"template\": \"Things/Pair\", \"name\": \"Row\", \"position\": [0, 0, 5], \"rotation\": [0, 90, "
         "0], "
         "\"scale\": [2, 2, 2], \"children\": []}\n"},
        {"a scene", R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "C"}]}]})",
         "{\"objects\": [\n"
         "  {\"name\": \"A\"},\n"
         "  {\"name\": \"B\", \"children\": [\n"
         "    {\"name\": \"C\"}\n"
         "  ]}\n"
         "]}\n"},
        {"an empty scene", R"({"objects": []})", "{\"objects\": []}\n"},
        {"a node too wide for a line goes on over lines deeper than its children",
         R"({"template": "UI/Widgets/Button", "name": "ButtonWithAVeryLongNameIndeed",
             "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -256],
                      "sizeDelta": [360, 56]},
             "behaviours": [{"type": "Image", "settings": {"color": "#1E2A38B3"}}],
             "children": [{"name": "Label", "behaviours": [{"type": "Text", "settings": {"text": "Go"}}]}]})",
         "{\"template\": \"UI/Widgets/Button\", \"name\": \"ButtonWithAVeryLongNameIndeed\",\n"
         "    \"rect\": {\"anchorMin\": [0.5, 1], \"anchorMax\": [0.5, 1], \"pivot\": [0.5, 1], "
         "\"anchoredPosition\": [0, "
         "-256], \"sizeDelta\": [360, 56]},\n"
         "    \"behaviours\": [{\"type\": \"Image\", \"settings\": {\"color\": \"#1E2A38B3\"}}], "
         "\"children\": [\n"
         "  {\"name\": \"Label\", \"behaviours\": [{\"type\": \"Text\", \"settings\": {\"text\": \"Go\"}}]}\n"
         "]}\n"},
        {"a rectangle's own order",
         R"({"name": "R", "rect": {"sizeDelta": [4, 5], "pivot": [0, 1], "anchorMin": [0, 1]}})",
         "{\"name\": \"R\", \"rect\": {\"anchorMin\": [0, 1], \"pivot\": [0, 1], \"sizeDelta\": [4, 5]}}\n"},
        {"text kept as written",
         R"({"name": "Ж \"q\" ←", "behaviours": [{"type": "Text", "settings": {"text": "a\nb"}}]})",
         "{\"name\": \"Ж \\\"q\\\" ←\", \"behaviours\": [{\"type\": \"Text\", \"settings\": {\"text\": "
         "\"a\\nb\"}}]}\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string layout = Write(c.json);
        EXPECT_EQ(layout, c.layout);
        EXPECT_EQ(Json::parse(layout), Json::parse(c.json)) << "nothing but the layout changed";
        EXPECT_EQ(DataFileWriter::Write(Json::parse(layout)), layout) << "the layout is its own fixed point";
    }
}

TEST(DataFileWriter, ShortFormsOnlyWhereTheyMeanExactlyTheLongOnes) {
    struct Case {
        const char* name;
        const char* json;
        const char* layout;
    };
    const Case cases[] = {
        {"a new node's stretched rectangle, its middle pivot and missing offset being the defaults",
         R"({"name": "P", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [0, 0]}})",
         "{\"name\": \"P\", \"rect\": \"stretch\"}\n"},
        {"a stretched rectangle with another pivot stays long",
         R"({"name": "P", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1], "sizeDelta": [0, 0]}})",
         "{\"name\": \"P\", \"rect\": {\"anchorMin\": [0, 0], \"anchorMax\": [1, 1], \"pivot\": [0, 1], "
         "\"sizeDelta\": [0, 0]}}\n"},
        {"in a copy a missing offset keeps the template's, so only the whole rectangle is shortened",
         R"({"template": "T", "name": "P", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             "children": [{"name": "Q", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
                                                 "anchoredPosition": [0, 0]}}]})",
         "{\"template\": \"T\", \"name\": \"P\", \"rect\": {\"anchorMin\": [0, 0], \"anchorMax\": [1, 1], "
         "\"sizeDelta\": [0, 0]}, \"children\": [\n"
         "  {\"name\": \"Q\", \"rect\": \"stretch\"}\n"
         "]}\n"},
        {"a mesh node, the box being the default shape",
         R"({"name": "M", "children": [
              {"name": "Box", "behaviours": [{"type": "MeshRenderer", "settings": {"mesh": "box", "materials": ["Materials/A"]}}]},
              {"name": "Ball", "behaviours": [{"type": "MeshRenderer", "settings": {"mesh": "sphere", "materials": ["Materials/A", "Materials/B"],
                                                                                     "castShadows": false}},
                                              {"type": "BoxCollider"}]}]})",
         "{\"name\": \"M\", \"children\": [\n"
         "  {\"name\": \"Box\", \"mesh\": {\"material\": \"Materials/A\"}},\n"
         "  {\"name\": \"Ball\", \"mesh\": {\"shape\": \"sphere\", \"materials\": [\"Materials/A\", "
         "\"Materials/B\"], "
         "\"castShadows\": false}, \"behaviours\": [{\"type\": \"BoxCollider\"}]}\n"
         "]}\n"},
        {"a renderer entry that names no shape, is switched off, or is not the first stays long",
         R"({"name": "M", "children": [
              {"name": "Tint", "behaviours": [{"type": "MeshRenderer", "settings": {"color": "#FF0000"}}]},
              {"name": "Off", "behaviours": [{"type": "MeshRenderer", "enabled": false, "settings": {"mesh": "box"}}]},
              {"name": "Second", "behaviours": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "settings": {"mesh": "box"}}]}]})",
         "{\"name\": \"M\", \"children\": [\n"
         "  {\"name\": \"Tint\", \"behaviours\": [{\"type\": \"MeshRenderer\", \"settings\": {\"color\": "
         "\"#FF0000\"}}]},\n"
         "  {\"name\": \"Off\", \"behaviours\": [{\"type\": \"MeshRenderer\", \"enabled\": false, "
         "\"settings\": {\"mesh\": "
         "\"box\"}}]},\n"
         "  {\"name\": \"Second\", \"behaviours\": [{\"type\": \"BoxCollider\"}, {\"type\": "
         "\"MeshRenderer\", \"settings\": "
         "{\"mesh\": \"box\"}}]}\n"
         "]}\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string layout = Write(c.json);
        EXPECT_EQ(layout, c.layout);
        EXPECT_EQ(DataFileWriter::Write(Json::parse(layout)), layout)
            << "short forms are written as they are";
    }
}

TEST(DataFileWriter, AWideNodePutsItsBehavioursOneALineAndAWideValueOneMemberALine) {
    std::string prices = "[";
    for (int i = 0; i < 60; ++i)
        prices += (i ? ", " : "") + std::to_string(1000 + i);
    prices += "]";
    std::string json = R"({"name": "Bomb", "tag": "Bonus", "behaviours": [
        {"type": "SphereCollider", "settings": {"isTrigger": true, "radius": 0.7, "center": [0, 0.65, 0]}},
        {"type": "OnBonusForShop", "settings": {"prices": )" +
                       prices + R"(, "YposInShop": 0.9}},
        {"type": "Animator", "settings": {"controller": "RoadElements/Anim/Hover"}}],
      "children": [{"name": "Blast", "active": false}]})";
    std::string layout = DataFileWriter::Write(Json::parse(json));
    std::string expectedStart =
        "{\"name\": \"Bomb\", \"tag\": \"Bonus\", \"behaviours\": [\n"
        "    {\"type\": \"SphereCollider\", \"settings\": {\"center\": [0, 0.65, 0], \"isTrigger\": true, "
        "\"radius\": "
        "0.7}},\n"
        "    {\"type\": \"OnBonusForShop\", \"settings\": {\n"
        "      \"YposInShop\": 0.9,\n"
        "      \"prices\": [\n"
        "        1000,\n";
    EXPECT_EQ(layout.substr(0, expectedStart.size()), expectedStart);
    std::string expectedEnd =
        "        1059\n"
        "      ]\n"
        "    }},\n"
        "    {\"type\": \"Animator\", \"settings\": {\"controller\": \"RoadElements/Anim/Hover\"}}\n"
        "  ], \"children\": [\n"
        "  {\"name\": \"Blast\", \"active\": false}\n"
        "]}\n";
    ASSERT_GE(layout.size(), expectedEnd.size());
    EXPECT_EQ(layout.substr(layout.size() - expectedEnd.size()), expectedEnd);
    std::istringstream lines(layout);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), DataFileWriter::kLineWidth) << line;
    EXPECT_EQ(Json::parse(layout), Json::parse(json));
    EXPECT_EQ(DataFileWriter::Write(Json::parse(layout)), layout);
}

TEST(DataFileWriter, NumbersAreTheShortestTextThatReadsBackToTheSameFloat) {
    struct Case {
        Json number;
        const char* text;
    };
    const Case cases[] = {
        {Json(0.1), "0.1"},
        {Json(2.0), "2"},
        {Json(-0.0), "-0.0"},
        {Json(0.0), "0"},
        {Json(-0.8660254037844384), "-0.8660254"},
        {Json(-0.5000000000000004), "-0.5"},
        {Json(1e-5), "1e-05"},
        {Json(3e10), "3e+10"},
        {Json(123456789.0), "123456790"},
        {Json(45), "45"},
        {Json(-3), "-3"},
        {Json(16777217u), "16777217"},  // integers are kept whole: an integer setting reads them
    };
    for (auto& c : cases)
        EXPECT_EQ(DataFileWriter::Number(c.number), c.text) << c.number.dump();

    // Through the reader's own path: parsed as a double, narrowed to a float.
    std::mt19937 random(7);
    for (int i = 0; i < 4000; ++i) {
        uint32_t bits = uint32_t(random());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f)) continue;
        std::string text = DataFileWriter::Number(Json(double(f)));
        Json back = Json::parse(text);
        ASSERT_EQ(back.get<float>(), f) << text;
        EXPECT_EQ(std::signbit(back.get<double>()), std::signbit(f)) << text;
        EXPECT_LE(text.size(), 15u) << text;
    }
}
