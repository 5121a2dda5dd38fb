#include "game/ui/StoreNotice.h"

#include "game/lang/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Text.h"

void StoreNotice::OnCreate() {
    instance = &Object();
    Object().KeepAcrossScenes();
    if (platform::SceneObject* strip = Object().FindChild("StoreNoticeStrip")) {
        strip_ = strip;
        if (platform::SceneObject* label = strip->FindChild("TextStoreNotice"))
            label_ = label->GetBehaviour<platform::Text>();
        strip->SetActive(false);
    }
}

void StoreNotice::OnDestroy() {
    if (instance.Get() == &Object()) instance = nullptr;
}

bool StoreNotice::Shown() const {
    const platform::SceneObject* strip = strip_.Get();
    return strip && strip->ActiveSelf();
}

void StoreNotice::OnFrame() {
    platform::SceneObject* strip = strip_.Get();
    if (!strip) return;
    const bool cannotSave = !platform::StoredValues::CanSave();
    if (cannotSave) {
        shownFor_ = 0;
    } else if (strip->ActiveSelf()) {
        shownFor_ += platform::Time::UnscaledDeltaTime();
    }
    const bool show = cannotSave || (strip->ActiveSelf() && shownFor_ < kShownAtLeast);
    if (show != strip->ActiveSelf()) strip->SetActive(show);
    // The language can change while it shows.
    if (platform::Text* label = label_.Get(); show && label) {
        std::string text = Language::Translate(TextMessage::progressNotSaved);
        if (label->text != text) label->text = std::move(text);
    }
}

void StoreNotice::Create() {
    if (instance) return;
    if (platform::SceneObject* original = platform::Resources::Get().LoadTemplate("UI/StoreNotice")) {
        // Kept at once: the first scene's load would end it before it is created.
        if (platform::SceneObject* copy = platform::Objects::Instantiate(*original)) copy->KeepAcrossScenes();
    }
}

void StoreNotice::Register() {
    platform::TypeRegistry::Register<StoreNotice>("StoreNotice").Statics(&instance);
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        platform::StartupHooks::BeforeFirstScene(&StoreNotice::Create);
    }
}
