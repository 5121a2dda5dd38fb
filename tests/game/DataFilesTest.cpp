// Every scene and template under assets/ is kept in the writer's layout, with no line too wide for a
// diff, and its short forms load to exactly the objects their long forms make.
//
// After editing data files by hand, put them back in the layout (the run loads every file before and
// after and fails if any object came out different):
//   SPRINTWAY_REWRITE_DATA=1 build/dev/tests/game/test_game --gtest_filter=DataFiles.EveryFileIsInTheLayout
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/DataFile.h"
#include "platform/core/DataFileWriter.h"
#include "platform/core/DataShorthands.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UIRect.h"
#include "tests/game/GameHarness.h"

namespace fs = std::filesystem;
using platform::DataFileWriter;
using platform::SceneObject;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

struct DataFileEntry {
    fs::path file;
    std::string relative;  // to the assets folder, for messages
    bool scene = false;
};

// The scenes and the templates (every .json of the resources); the build settings are neither.
std::vector<DataFileEntry> DataFiles(const fs::path& assets) {
    std::vector<DataFileEntry> files;
    for (auto& e : fs::directory_iterator(assets / "scenes"))
        if (e.path().extension() == ".json") files.push_back({e.path(), "", true});
    for (auto& e : fs::recursive_directory_iterator(assets / "resources"))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back({e.path(), "", false});
    for (auto& f : files)
        f.relative = fs::relative(f.file, assets).generic_string();
    std::sort(files.begin(), files.end(),
              [](const DataFileEntry& a, const DataFileEntry& b) { return a.relative < b.relative; });
    return files;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// "line N: what the file has / what the layout wants", for the first line that differs.
std::string FirstDifference(const std::string& file, const std::string& layout) {
    std::vector<std::string> a = Lines(file), b = Lines(layout);
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        std::string x = i < a.size() ? a[i] : "(end of file)", y = i < b.size() ? b[i] : "(end of file)";
        if (x != y) return "line " + std::to_string(i + 1) + ":\n  file:   " + x + "\n  layout: " + y;
    }
    return "the last line break";
}

// Short forms written out long, all the way down.
void LengthenTree(nlohmann::json& node) {
    if (node.is_object() && node.contains("objects") && node.size() == 1) {
        for (auto& o : node["objects"])
            LengthenTree(o);
        return;
    }
    platform::shorthand::Lengthen(node);
    if (node.is_object() && node.contains("children") && node["children"].is_array())
        for (auto& c : node["children"])
            LengthenTree(c);
}

// What the reader takes from a file besides the rectangles (which the dump compares as loaded, since
// a new object's defaults may stand in for values left out): the long forms, every number as the
// float it is read into.
void Normalize(nlohmann::json& v) {
    if (v.is_number()) v = double(v.get<float>());
    if (v.is_object()) {
        v.erase("rect");
        for (auto& [k, x] : v.items())
            Normalize(x);
    }
    if (v.is_array())
        for (auto& x : v)
            Normalize(x);
}

std::string Hex(float f) {
    char b[32];
    std::snprintf(b, sizeof b, "%a", double(f));
    return b;
}
template <int N>
std::string Hex(const glm::vec<N, float, glm::defaultp>& v) {
    std::string s;
    for (int i = 0; i < N; ++i)
        s += (i ? " " : "") + Hex(v[i]);
    return s;
}
std::string Hex(const glm::quat& q) {
    return Hex(glm::vec4(q.x, q.y, q.z, q.w));
}

// What loading made of a tree: every object with its transform, and every behaviour with what the
// short forms set (a rectangle, a mesh) exactly.
void Dump(const SceneObject& o, int depth, std::string& out) {
    out += std::string(size_t(depth) * 2, ' ') + o.Name() + " tag=" + o.Tag() +
           " active=" + (o.ActiveSelf() ? "1" : "0") + " p=" + Hex(o.LocalPosition()) +
           " r=" + Hex(o.LocalRotation()) + " s=" + Hex(o.LocalScale()) + "\n";
    for (platform::Behaviour* b : o.Behaviours()) {
        out += std::string(size_t(depth) * 2 + 1, ' ') + b->TypeName() + (b->Enabled() ? "" : " (off)");
        if (auto* r = dynamic_cast<platform::UIRect*>(b))
            out += " " + Hex(r->anchorMin) + " | " + Hex(r->anchorMax) + " | " + Hex(r->pivot) + " | " +
                   Hex(r->anchoredPosition) + " | " + Hex(r->sizeDelta);
        if (auto* m = dynamic_cast<platform::MeshRenderer*>(b)) {
            out += " " + m->MeshName() + " shadows=" + std::to_string(m->castShadows) +
                   std::to_string(m->receiveShadows);
            for (platform::Material* mat : m->SharedMaterials())
                out += " " + (mat ? mat->Path() : "null");
            platform::Color c = m->GetColor();
            out += " " + Hex(glm::vec4(c.r, c.g, c.b, c.a));
        }
        out += "\n";
    }
    for (const SceneObject* c : o.Children())
        Dump(*c, depth + 1, out);
}

// Every data file of an assets folder, loaded by the real engine (scenes built but not started).
std::string DumpAll(const fs::path& assets) {
    GameOptions options;
    options.assets = assets;
    GameHarness game(options);
    std::string out;
    for (auto& f : DataFiles(assets)) {
        out += "== " + f.relative + "\n";
        if (f.scene) {
            std::vector<SceneObject*> roots;
            std::string error;
            {
                platform::Engine::BuildScope building(game.engine);
                if (!platform::DataFile::LoadScene(game.engine, f.file, roots, error)) out += error + "\n";
            }
            for (SceneObject* r : roots)
                Dump(*r, 0, out);
            for (SceneObject* r : roots)
                game.engine.Destroy(r);
            game.Step();
        } else {
            std::string path =
                fs::relative(f.file, assets / "resources").replace_extension().generic_string();
            if (SceneObject* t = platform::Resources::Get().LoadTemplate(path))
                Dump(*t, 0, out);
            else
                out += "(not loaded)\n";
        }
    }
    for (auto& e : game.Errors())
        out += "error: " + e + "\n";
    return out;
}

fs::path TempFolder(const std::string& what) {
    fs::path dir = fs::temp_directory_path() /
                   ("sprintway-" + what + "-" + std::to_string(testing_support::ProcessId()));
    fs::remove_all(dir);
    return dir;
}

// The first line where two dumps part, with the file it belongs to.
std::string DumpDifference(const std::string& a, const std::string& b) {
    std::vector<std::string> x = Lines(a), y = Lines(b);
    std::string file;
    for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        std::string l = i < x.size() ? x[i] : "", r = i < y.size() ? y[i] : "";
        if (l.rfind("== ", 0) == 0) file = l;
        if (l != r) return file + "\n  before: " + l + "\n  after:  " + r;
    }
    return "";
}

}  // namespace

TEST(DataFiles, EveryFileIsInTheLayout) {
    const fs::path assets = fs::path(SPRINTWAY_SOURCE_DIR) / "assets";
    const bool rewrite = std::getenv("SPRINTWAY_REWRITE_DATA") != nullptr;
    fs::path before;
    if (rewrite) {
        before = TempFolder("data-before");
        fs::copy(assets, before, fs::copy_options::recursive);
    }
    auto files = DataFiles(assets);
    ASSERT_GT(files.size(), 100u) << "the scenes and templates were found";
    for (auto& f : files) {
        SCOPED_TRACE(f.relative);
        nlohmann::json doc;
        std::string error;
        ASSERT_TRUE(platform::DataFile::Parse(f.file, doc, error)) << error;
        std::string text = ReadText(f.file);
        std::string layout = DataFileWriter::Write(doc);
        if (rewrite && text != layout) {
            nlohmann::json was = doc, is = nlohmann::json::parse(layout);
            LengthenTree(was);
            LengthenTree(is);
            Normalize(was);
            Normalize(is);
            EXPECT_TRUE(was == is) << f.relative << " reads other settings once rewritten";
            WriteText(f.file, layout);
        }
        if (!rewrite) {
            EXPECT_TRUE(text == layout)
                << f.relative << " is not in the data file layout at " << FirstDifference(text, layout)
                << "\n(SPRINTWAY_REWRITE_DATA=1 on this test rewrites the files)";
        }
    }
    if (rewrite) {
        std::string was = DumpAll(before), is = DumpAll(assets);
        EXPECT_EQ(DumpDifference(was, is), "") << "the rewritten files load to other objects";
        EXPECT_EQ(is.find("error: "), std::string::npos) << is.substr(is.find("error: "));
        fs::remove_all(before);
    }
}

// The layout wraps at the writer's width; only a single string wider than that could pass it, and
// the game's data has none.
TEST(DataFiles, NoLineIsWiderThanTheLayoutWraps) {
    for (auto& f : DataFiles(fs::path(SPRINTWAY_SOURCE_DIR) / "assets")) {
        std::vector<std::string> lines = Lines(ReadText(f.file));
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_LE(lines[i].size(), DataFileWriter::kLineWidth) << f.relative << " line " << i + 1;
    }
}

// The short forms mean exactly their long forms: the whole game's data, written out long, loads to
// the same objects.
TEST(DataFiles, ShortFormsLoadToTheObjectsOfTheirLongForms) {
    const fs::path assets = fs::path(SPRINTWAY_SOURCE_DIR) / "assets";
    fs::path longForm = TempFolder("data-long");
    fs::copy(assets, longForm, fs::copy_options::recursive);
    size_t lengthened = 0;
    for (auto& f : DataFiles(longForm)) {
        nlohmann::json doc;
        std::string error;
        ASSERT_TRUE(platform::DataFile::Parse(f.file, doc, error)) << error;
        nlohmann::json before = doc;
        LengthenTree(doc);
        if (doc == before) continue;
        ++lengthened;
        WriteText(f.file, doc.dump());
    }
    EXPECT_GT(lengthened, 50u) << "the game's data uses the short forms";
    std::string shortDump = DumpAll(assets), longDump = DumpAll(longForm);
    EXPECT_EQ(shortDump.find("error: "), std::string::npos) << shortDump.substr(shortDump.find("error: "));
    EXPECT_EQ(DumpDifference(longDump, shortDump), "");
    EXPECT_EQ(longDump.find("error: "), std::string::npos) << longDump.substr(longDump.find("error: "));
    fs::remove_all(longForm);
}

// Animations, sound recipes, materials, the text catalogues and the settings are not in the writer's
// layout (a recipe's numbers are doubles), but they are diffed as much: they break between values.
TEST(DataFiles, NoOtherDataFileHasALineWiderThanTheLayout) {
    const fs::path assets = fs::path(SPRINTWAY_SOURCE_DIR) / "assets";
    size_t checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".anim" && ext != ".sound" && ext != ".mat" &&
                                         ext != ".txt" && entry.path().filename() != "settings.json"))
            continue;
        ++checked;
        std::vector<std::string> lines = Lines(ReadText(entry.path()));
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_LE(lines[i].size(), DataFileWriter::kLineWidth)
                << fs::relative(entry.path(), assets).string() << " line " << i + 1;
    }
    EXPECT_GT(checked, 20u);
}
