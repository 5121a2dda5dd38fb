/*
 * Feeds arbitrary bytes to the program's parsers. Each harness gives its input the shape its
 * reader takes, such as a text view, a JSON document or a file on disk, and several carry an
 * accepted result further: scenes are destroyed, controllers played, recipes rendered, catalogue
 * lines laid out. Harnesses that need live objects share one engine, made on first use and kept
 * until the process ends, so they destroy what they made before returning. Find picks a harness by
 * name from the table in Targets.
 */
#include "fuzz/Harnesses.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/servertime/ServerOptions.h"
#include "game/Register.h"
#include "game/lang/Language.h"
#include "platform/anim/AnimController.h"
#include "platform/anim/AnimControllerReader.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Register.h"
#include "platform/audio/Register.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/DataFile.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/device/Device.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Register.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialFile.h"
#include "platform/render/Register.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/Register.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Register.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"
#include "platform/web/WebUrl.h"

namespace fuzz {
namespace {

// A view of the caller's bytes, not a copy: it must not outlive the harness call, and no zero byte
// is added at the end, so readers have to go by its length.
std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// With exceptions turned off, malformed input comes back as a discarded value instead of a throw,
// so callers test the document before they use it.
nlohmann::json Json(const uint8_t* data, size_t size) {
    return nlohmann::json::parse(data, data + size, nullptr, false);
}

// The data-file readers take a file, as the game gives them one: the input goes to a file of this
// process's own.
std::filesystem::path WriteInput(const uint8_t* data, size_t size, const char* extension) {
    // The process id keeps parallel runs from overwriting each other's input. Within one process
    // the path stays the same for an extension, so the temporary folder does not fill up.
    auto file =
        std::filesystem::temp_directory_path() / ("sprintway-fuzz-" + std::to_string(::getpid()) + extension);
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before a reader opens the path.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return file;
}

// One engine for the whole run, with every type a data file may name, over the test fixtures so that
// template references have something to find.
platform::Engine& SharedEngine() {
    // The lambda runs on the first call only. The engine is never deleted, so no engine destructor
    // runs at exit, when other statics may already be gone.
    static platform::Engine* engine = [] {
        platform::Log::SetEcho(false);
        platform::RegisterAnimTypes();
        platform::RegisterAudioTypes();
        platform::RegisterPhysicsTypes();
        platform::RegisterRenderTypes();
        platform::RegisterUITypes();
        platform::RegisterSdkTypes();
        RegisterGame();
        platform::EngineConfig config;
        config.assets = std::string(SPRINTWAY_SOURCE_DIR) + "/tests/fixtures/assets";
        return new platform::Engine(config);
    }();
    return *engine;
}

// The same file is tried as a scene and then as a template, whether or not the first reader
// accepted it.
void DataFile(const uint8_t* data, size_t size) {
    platform::Engine& engine = SharedEngine();
    auto file = WriteInput(data, size, ".json");
    std::string error;
    std::vector<platform::SceneObject*> roots;
    if (platform::DataFile::LoadScene(engine, file, roots, error))
        for (platform::SceneObject* root : roots)
            platform::Objects::Destroy(root);
    if (platform::SceneObject* root = platform::DataFile::LoadTemplate(engine, file, error))
        platform::Objects::Destroy(root);
    // Without this step, destroyed objects would pile up in the shared engine from one input to
    // the next.
    engine.Step(0.02f);  // frees what was destroyed
}

void AnimController(const uint8_t* data, size_t size) {
    nlohmann::json doc = Json(data, size);
    if (doc.is_discarded()) return;
    platform::LoadContext ctx("fuzz.anim");
    platform::AnimController controller;
    if (!platform::AnimControllerReader::Read(doc, ctx, controller)) return;
    // Played too, on an object with the children its tracks name, then at a speed past a float.
    platform::Engine& engine = SharedEngine();
    platform::SceneObject* root = platform::Objects::Create("Animated");
    // Builds the chain of children each target path names. For "Body/Arm", of size 8, the first
    // pass takes "Body" (start 0, end 4) and the second "Arm" (start 5, end 8); start is then 9
    // and the loop ends. An empty path stands for the root and creates nothing.
    for (const platform::AnimTarget& target : controller.targets) {
        platform::SceneObject* parent = root;
        size_t start = 0;
        while (!target.path.empty() && start <= target.path.size()) {
            // The last segment has no slash after it, so find returns npos and min turns that into
            // the end of the path. A path ending in a slash yields one more segment, with an empty
            // name.
            size_t end = std::min(target.path.find('/', start), target.path.size());
            std::string name = target.path.substr(start, end - start);
            platform::SceneObject* child = parent->FindChild(name);
            // An existing child is reused, so "Body" and "Body/Arm" meet in the same object.
            parent = child ? child : platform::Objects::Create(name, parent);
            start = end + 1;
        }
    }
    auto* animator = root->AddBehaviour<platform::Animator>();
    // The animator is given a pointer to a local, so the object has to be gone before this
    // function returns.
    animator->SetController(&controller);
    for (const platform::AnimParameter& p : controller.parameters)
        animator->SetTrigger(p.name);
    // 3e38 still fits in a float, whose limit is about 3.4e38, but doubling it gives infinity. The
    // two ordinary steps come first, so the huge ones start from a controller already in play.
    for (float speed : {1.0f, 1.0f, 3e38f, 3e38f}) {
        animator->SetSpeed(speed);
        engine.Step(0.25f);
    }
    platform::Objects::Destroy(root);
    // Frees the animator while the controller it points to is still alive.
    engine.Step(0.02f);
}

// Length times rate is the number of samples, capped at 8000 before rendering. Two seconds at
// 44100 would be 88200 samples, so the length becomes 8000 / 44100, about 0.18 seconds; a recipe
// of 8000 samples or fewer keeps its length. The product is taken in double, so a large length
// does not overflow a float.
void SoundRecipe(const uint8_t* data, size_t size) {
    nlohmann::json doc = Json(data, size);
    if (doc.is_discarded()) return;
    platform::LoadContext ctx("fuzz.sound");
    platform::SoundRecipe recipe;
    if (!platform::ReadSoundRecipe(doc, recipe, ctx)) return;
    // Rendering every accepted recipe at full length would make each run take seconds; a short one
    // still goes through every voice and envelope.
    if (double(recipe.length) * recipe.rate > 8000) recipe.length = 8000.0f / float(recipe.rate);
    std::vector<float> samples;
    platform::RenderSound(recipe, samples);
}

// Only the parsing is exercised; the script is never played.
void InputScript(const uint8_t* data, size_t size) {
    platform::InputScript script;
    std::string error;
    script.Parse(std::string(Text(data, size)), error);
}

void ServerTime(const uint8_t* data, size_t size) {
    platform::DateTime parsed;
    std::string error;
    platform::DateTime::ParseServerTime(Text(data, size), parsed, error);
}

// The whole input goes to both parsers, so a seed may be marked-up text or a bare colour.
void RichText(const uint8_t* data, size_t size) {
    std::string plain;
    std::vector<platform::TextSpan> spans;
    platform::ParseRichText(Text(data, size), plain, spans);
    platform::Color color;
    platform::ParseColor(Text(data, size), color);
}

void BuildSettings(const uint8_t* data, size_t size) {
    platform::Log::SetEcho(false);
    if (!platform::BuildSettings::LoadText(Text(data, size), "fuzz.json")) return;
    // Parsed a second time only to learn the keys. Each is then read as an integer, a float and a
    // string, so a value also meets the getters that do not match its type.
    nlohmann::json doc = Json(data, size);
    if (!doc.is_object()) return;
    for (auto& [key, value] : doc.items()) {
        platform::BuildSettings::GetInt(key, 0);
        platform::BuildSettings::GetFloat(key, 0);
        platform::BuildSettings::GetString(key, "");
    }
}

void Material(const uint8_t* data, size_t size) {
    nlohmann::json doc = Json(data, size);
    if (doc.is_discarded()) return;
    platform::LoadContext ctx("fuzz.mat");
    platform::Material material;
    platform::ReadMaterial(doc, material, ctx);
}

void Link(const uint8_t* data, size_t size) {
    platform::WebUrl::Parse(Text(data, size));
    platform::Device::IsWebLink(Text(data, size));
}

// A text catalogue as the game reads it, every id translated and laid out in a label's box.
void Catalogue(const uint8_t* data, size_t size) {
    Language::ReadCatalogue(Text(data, size));
    // Shared by all passes, so LayOutText also has to cope with a result still holding the
    // previous line.
    platform::TextLayoutResult laid;
    // The range ends one past Andcontinue, so Translate is also given the value right after it.
    for (int id = 0; id <= static_cast<int>(TextMessage::Andcontinue) + 1; ++id) {
        const std::string line = Language::Translate(static_cast<TextMessage>(id));
        std::string plain;
        std::vector<platform::TextSpan> spans;
        platform::ParseRichText(line, plain, spans);
        platform::TextLayoutInput in;
        in.plain = plain;
        in.spans = &spans;
        in.font = "DejaVuSans-Bold";
        in.fontSize = 24;
        in.width = 300;
        platform::LayOutText(in, platform::FontMetrics::Current(), laid);
    }
    // The catalogue is static; entries left behind would make the next input's outcome depend on
    // this one.
    Language::actualText.clear();
}

// The bytes "a", zero, "b" become the arguments servertime, a and b. The last piece is added even
// when empty, so empty input still gives one empty argument after the program name.
void ServerOptions(const uint8_t* data, size_t size) {
    // Arguments split at zero bytes, as a command line arrives.
    std::vector<std::string> args{"servertime"};
    std::string current;
    for (char c : Text(data, size)) {
        if (c == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    args.push_back(current);
    // Pointers are taken only once args is complete: a later push_back could move the strings and
    // leave them dangling.
    std::vector<const char*> argv;
    for (auto& a : args)
        argv.push_back(a.c_str());
    std::string error;
    servertime::ParseOptions(int(argv.size()), argv.data(), error);
}

}  // namespace

// Built on the first call and kept for good, so callers may hold on to the reference. A new
// harness can be found by name only after it is listed here.
const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"datafile", DataFile},           {"anim", AnimController},   {"sound", SoundRecipe},
        {"input", InputScript},           {"servertime", ServerTime}, {"richtext", RichText},
        {"settings", BuildSettings},      {"material", Material},     {"link", Link},
        {"serveroptions", ServerOptions}, {"catalogue", Catalogue},
    };
    return targets;
}

// The match is exact and case-sensitive: "sound" finds SoundRecipe, while "Sound" gives null, on
// which the fuzzer's entry point aborts.
Harness Find(std::string_view name) {
    for (const Target& t : Targets())
        if (t.name == name) return t.run;
    return nullptr;
}

}  // namespace fuzz
