// What the UI costs a frame on a 500-element canvas (a shop-like list of 100 entries, each a button with
// a picture, a label, a price and an icon, in a scroll area): the layout, a hit test, the whole frame
// step, the draw list, and a rebuild after the tree changed shape. A layout with nothing changed since
// the last one only checks that; another after a scroll shows the cost of a real one. "allocs" counts heap
// allocations per iteration: the steady state should make none.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/AllocationCount.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Register.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {

using namespace platform;

struct Shop {
    Shop() : engine(Config()) {
        RegisterUITypes();
        Log::SetEcho(false);
        Device::SetScreenSize(1080, 1920);
        SceneObject* root = Objects::Create("Shop");
        root->AddBehaviour<Canvas>();
        auto* scaler = root->AddBehaviour<CanvasScaler>();
        scaler->scaleMode = ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};
        SceneObject* window = Objects::Create("Window", root);
        UIRect::Of(*window).Stretch();
        window->AddBehaviour<Image>();
        window->AddBehaviour<Mask>();
        auto* scroll = window->AddBehaviour<ScrollRect>();
        scroll->horizontal = false;
        SceneObject* list = Objects::Create("List", window);
        UIRect& lr = UIRect::Of(*list);
        listRect = &lr;
        lr.anchorMin = {0, 1};
        lr.anchorMax = {1, 1};
        lr.pivot = {0.5f, 1};
        lr.sizeDelta = {0, 0};
        auto* group = list->AddBehaviour<VerticalLayoutGroup>();
        group->spacing = 10;
        group->padding = {20, 20, 20, 20};
        list->AddBehaviour<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        scroll->content = &lr;
        for (int i = 0; i < 100; ++i) {
            SceneObject* entry = Objects::Create("Entry" + std::to_string(i), list);
            UIRect::Of(*entry);
            entry->AddBehaviour<LayoutElement>()->preferredHeight = 160;
            entry->AddBehaviour<Image>()->sprite = "UI/Frame";
            entry->AddBehaviour<Button>();
            auto child = [&](const char* name, glm::vec2 min, glm::vec2 max) {
                SceneObject* o = Objects::Create(name, entry);
                UIRect& r = UIRect::Of(*o);
                r.anchorMin = min;
                r.anchorMax = max;
                r.sizeDelta = {-10, -10};
                return o;
            };
            child("Picture", {0, 0}, {0.3f, 1})->AddBehaviour<Image>()->sprite = "Shop/Item";
            Text* label = child("Label", {0.3f, 0.5f}, {1, 1})->AddBehaviour<Text>();
            label->text = "<color=yellow>Item " + std::to_string(i) + "</color> for the runner";
            label->fontSize = 40;
            Text* price = child("Price", {0.3f, 0}, {0.8f, 0.5f})->AddBehaviour<Text>();
            price->text = std::to_string(100 * i) + " coins";
            price->fontSize = 36;
            child("Coin", {0.8f, 0}, {1, 0.5f})->AddBehaviour<Image>()->sprite = "Shop/Coin";
        }
        engine.Step(1.0f / 60);
        engine.Step(1.0f / 60);
    }
    static EngineConfig Config() {
        EngineConfig c;
        c.assets = SPRINTWAY_ASSETS_DIR;
        return c;
    }
    UISystem& UI() { return engine.System<UISystem>(); }
    Engine engine;
    UIRect* listRect = nullptr;
};

void Allocs(benchmark::State& state, long before) {
    state.counters["allocs"] =
        benchmark::Counter(double(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

// The list scrolled by a pixel between layouts, so every one is laid out afresh.
void BM_LayoutAfterChange(benchmark::State& state) {
    Shop shop;
    state.counters["nodes"] = double(shop.UI().Tree().NodeCount());
    long before = AllocationCount();
    float scrolled = 0;
    for (auto _ : state) {
        scrolled = 1 - scrolled;
        shop.listRect->anchoredPosition.y = scrolled;
        shop.UI().Layout();
    }
    Allocs(state, before);
    state.counters["layouts"] =
        benchmark::Counter(double(shop.UI().Tree().Layouts()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LayoutAfterChange);

// Nothing changed since the last layout: the canvas only checks that.
void BM_Layout(benchmark::State& state) {
    Shop shop;
    state.counters["nodes"] = double(shop.UI().Tree().NodeCount());
    long before = AllocationCount();
    const uint64_t layouts = shop.UI().Tree().Layouts();
    for (auto _ : state)
        shop.UI().Layout();
    Allocs(state, before);
    state.counters["layouts"] =
        benchmark::Counter(double(shop.UI().Tree().Layouts() - layouts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Layout);

void BM_HitTest(benchmark::State& state) {
    Shop shop;
    shop.UI().Layout();
    float x = 0, y = 0;
    long before = AllocationCount();
    for (auto _ : state) {
        x = x > 1080 ? x - 1080 + 37 : x + 37;
        y = y > 1920 ? y - 1920 + 61 : y + 61;
        benchmark::DoNotOptimize(shop.UI().Raycast({x, y}));
    }
    Allocs(state, before);
}
BENCHMARK(BM_HitTest);

// A whole headless frame with the pointer over the list: layout, routing, tints, the scroll area.
void BM_FrameStep(benchmark::State& state) {
    Shop shop;
    Input::QueuePointerMove({540, 900});
    long before = AllocationCount();
    for (auto _ : state)
        shop.engine.Step(1.0f / 60);
    Allocs(state, before);
}
BENCHMARK(BM_FrameStep);

void BM_DrawList(benchmark::State& state) {
    Shop shop;
    shop.UI().BuildDrawList();
    long before = AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(shop.UI().BuildDrawList().items.size());
    Allocs(state, before);
    state.counters["items"] = double(shop.UI().BuildDrawList().items.size());
}
BENCHMARK(BM_DrawList);

// After a panel is shown or hidden the node lists are built again.
void BM_RebuildAndLayout(benchmark::State& state) {
    Shop shop;
    for (auto _ : state) {
        UIComponent::StructureChanged();
        shop.UI().Layout();
    }
}
BENCHMARK(BM_RebuildAndLayout);

}  // namespace

BENCHMARK_MAIN();
