// Behaviours for the engine's own tests: they write every step they get into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeRegistry.h"
#include "tests/support/TestEngine.h"

namespace testing_support {

// This is the shared kit of the engine tests: behaviours that note each step they receive, and an
// engine set up over the fixture files. Creating a TestEngine registers the behaviour types,
// empties the journal and silences the log before the engine itself is built. Tests then step it
// with Frames and search the journal with Contains and IndexOf, or compare it whole.
inline std::vector<std::string>& Journal() {
    // A static local in an inline function is one object for the whole program, so every source
    // file that includes this header writes to the same list.
    static std::vector<std::string> journal;
    return journal;
}

inline void Note(const std::string& line) {
    Journal().push_back(line);
}

enum class Mood { calm = 0, eager = 1 };

// Its fields cover the kinds of value a data file can set, from numbers and text to colours,
// enums, lists and references to objects or behaviours.
class Recorder : public platform::Behaviour {
  public:
    Mood mood = Mood::calm;
    platform::ObjectRef target;
    platform::Ref<Recorder> peer;
    float speed = 0;
    int count = 0;
    std::string label;
    std::vector<platform::ObjectRef> items;
    platform::Color tint;

    // The label tells apart recorders that share an object name: "Coin" with label "a" is noted as
    // "Coin#a create".
    std::string Who() const { return Object().Name() + (label.empty() ? "" : "#" + label); }
    void OnCreate() override { Note(Who() + " create"); }
    void OnEnable() override { Note(Who() + " enable"); }
    void OnDisable() override { Note(Who() + " disable"); }
    void OnFirstFrame() override { Note(Who() + " first"); }
    void OnFrame() override { Note(Who() + " frame"); }
    void OnLateFrame() override { Note(Who() + " late"); }
    void OnDestroy() override { Note(Who() + " destroy"); }
    void OnSceneLoaded(const std::string& scene) override { Note(Who() + " loaded " + scene); }
    void OnFocus(bool f) override { Note(Who() + (f ? " focus" : " blur")); }
};

// Only a frame step, for tests that care about nothing else.
class Ticker : public platform::Behaviour {
  public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

// The strings are the names that data files use. A setting that is not listed here is rejected
// when a file is loaded, so a new field of Recorder needs a line here before a fixture can set it.
inline void RegisterTestTypes() {
    platform::TypeRegistry::Register<Recorder>("Recorder")
        .Field("target", &Recorder::target)
        .Field("peer", &Recorder::peer)
        .Field("speed", &Recorder::speed)
        .Field("count", &Recorder::count)
        .Field("label", &Recorder::label)
        .Field("items", &Recorder::items)
        .Field("tint", &Recorder::tint)
        .Field("mood", &Recorder::mood);
    // Without these names the mood field could not be given as text such as "eager".
    platform::EnumNames<Mood>::Set({{"calm", Mood::calm}, {"eager", Mood::eager}});
    platform::TypeRegistry::Register<Ticker>("Ticker");
}

// An engine over the fixture assets, with the test types registered, the journal cleared and the log
// kept quiet.
struct CoreEngine : TestEngine {
    CoreEngine()
        : TestEngine({.assets = std::string(SPRINTWAY_FIXTURES_DIR) + "/assets",
                      .modules = {RegisterTestTypes},
                      .prepare = [] { Journal().clear(); }}) {}
    // The same for a test that builds an engine of its own.
    static void Init() {
        RegisterTestTypes();
        Journal().clear();
        platform::Log::SetEcho(false);
    }
    void Frames(int n, float dt = 1.0f / 60) { Step(n, dt); }
};

// The whole line has to match, so "Player" alone does not find "Player create".
inline bool Contains(const std::string& needle) {
    for (auto& l : Journal())
        if (l == needle) return true;
    return false;
}

// Gives the position of the first match, or -1 when the line was never noted.
inline int IndexOf(const std::string& needle) {
    for (size_t i = 0; i < Journal().size(); ++i)
        if (Journal()[i] == needle) return int(i);
    return -1;
}

}  // namespace testing_support
