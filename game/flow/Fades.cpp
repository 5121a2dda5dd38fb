// The screen fades of StaticParams: they live with the game flow, since leaving a scene may show an
// interstitial first.
#include "game/ads/ManagerAds.h"
#include "game/state/StaticParams.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace {

// Opacity steps 0 .. 255 a second at speed 1: a full fade takes 255 / 220 s.
constexpr float kFadeRate = 220;

platform::Ref<platform::Image> MakeFadeImage() {
    platform::SceneObject* canvas = StaticParams::CreateFadeCanvas();
    platform::SceneObject* o = platform::Objects::Create("AutoFade", canvas);
    auto& rect = platform::UIRect::Of(*o);
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {10000, 10000};
    return o->AddBehaviour<platform::Image>();
}

// The colour is rebuilt from whole 8-bit channels, so whatever tint the image had falls to black.
void SetFadeAlpha(platform::Image& image, float a) {
    const platform::Color c = image.color;
    image.color = platform::Color(std::trunc(c.r) / 255, std::trunc(c.g) / 255, std::trunc(c.b) / 255,
                                  std::trunc(a) / 255);
}

platform::Routine FadeOut(std::string scene, bool needAds, float speed) {
    platform::Ref<platform::Image> image = MakeFadeImage();
    float a = image->color.a;
    while (a != 255) {
        a = platform::MoveTowards(a, 255.0f, kFadeRate * speed * platform::Time::DeltaTime());
        if (!image) co_return;
        SetFadeAlpha(*image, a);
        co_await platform::WaitEndOfFrame();
    }
    if (needAds && ManagerAds::Instance) ManagerAds::Instance->ShowInterstitialAd();
    if (image) image->Object().SetActive(false);
    if (!scene.empty()) platform::Engine::Current().RequestScene(scene);
}

}  // namespace

platform::SceneObject* StaticParams::CreateFadeCanvas() {
    platform::SceneObject* o = platform::Objects::Create("CanvasFade");
    platform::UIRect::Of(*o);
    auto* canvas = o->AddBehaviour<platform::Canvas>();
    canvas->renderMode = platform::RenderMode::ScreenOverlay;
    canvas->sortingLayerName = "UI";
    canvas->sortingOrder = 10000;
    o->AddBehaviour<platform::CanvasScaler>();
    return o;
}

platform::Routine StaticParams::AutoFade(float speed) {
    platform::Ref<platform::Image> image = MakeFadeImage();
    image->color = platform::Color(0, 0, 0, 1);
    float a = 255;
    while (a != 0) {
        a = platform::MoveTowards(a, 0.0f, kFadeRate * speed * platform::Time::DeltaTime());
        if (!image) co_return;
        SetFadeAlpha(*image, a);
        co_await platform::WaitEndOfFrame();
    }
    if (image) image->Object().SetActive(false);
}

platform::Routine StaticParams::AutoFade(std::string scene, bool needAds) {
    return FadeOut(std::move(scene), needAds, 1);
}

platform::Routine StaticParams::AutoFade(Scenes scene, bool needAds) {
    return FadeOut(SceneName(scene), needAds, 1);
}

platform::Routine StaticParams::AutoFadeOn(float speed) {
    return FadeOut({}, false, speed);
}
