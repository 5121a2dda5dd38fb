#include "game/lang/LabelText.h"

#include "game/lang/Language.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

void LabelText::OnCreate() {
    // Before the first language is chosen the Language object fills every label once it has.
    if (!Language::sLanguage.empty()) Apply();
}

void LabelText::Apply() {
    auto* label = Object().GetBehaviour<platform::Text>();
    if (!label) return;
    std::string text = format;
    std::string line = Language::Translate(id);
    size_t at = text.find("{0}");
    if (at == std::string::npos)
        text = line;
    else
        text.replace(at, 3, line);
    label->text = std::move(text);
}

void LabelText::Register() {
    platform::TypeRegistry::Register<LabelText>("LabelText")
        .Field("id", &LabelText::id)
        .Field("format", &LabelText::format);
}
