// A label whose text comes from the catalogue: it names its text id, and the language in use fills it
// in at creation and again whenever the player picks another language. `format` wraps the text in
// rich-text tags ("<b>{0}</b>"), so the catalogue holds only words.
#pragma once

#include <string>

#include "game/lang/TextMessage.h"
#include "platform/core/Behaviour.h"

class LabelText : public platform::Behaviour {
  public:
    TextMessage id = TextMessage::crystalTask;
    std::string format = "{0}";

    void OnCreate() override;
    // Puts the text of the language in use on the object's label.
    void Apply();

    static void Register();
};
