// Stand-in for the translation until the language catalogue is merged: the English text of the ids
// the shops show, and nothing for the rest. Dropped when Language.cpp arrives.
#include "game/lang/Language.h"

std::string Language::Translate(TextMessage _tm) {
    switch (_tm) {
        case TextMessage::crystalsHave:
            return "You have";
        case TextMessage::crystalsNeed:
            return "Crystals needed";
        case TextMessage::notEnoughMoney:
            return "Not enough coins";
        case TextMessage::notEnoughCrystals:
            return "Not enough crystals";
        case TextMessage::price:
            return "Price";
        case TextMessage::GetFree:
            return "Get free";
        case TextMessage::collect100Keys:
            return "Collect 100 keys";
        default:
            return {};
    }
}
