#include "game/pickups/RegisterPickups.h"

#include "game/pickups/OnBonusBomb.h"
#include "game/pickups/OnBonusCoin.h"
#include "game/pickups/OnBonusCoinsX2.h"
#include "game/pickups/OnBonusCrystal.h"
#include "game/pickups/OnBonusMagnet.h"
#include "game/pickups/OnBonusScoreX2.h"
#include "game/pickups/OnBonusShield.h"
#include "game/pickups/OnBonusTurbo.h"
#include "platform/core/TypeRegistry.h"

void RegisterPickups() {
    using platform::TypeRegistry;
    TypeRegistry::Register<OnBonusCoin>("OnBonusCoin")
        .Field<platform::ObjectRef>("_rotatableObject", &OnBonusCoin::_rotatableObject)
        .Field("goEffect", &OnBonusCoin::goEffect)
        .Field("defaultPosition", &OnBonusCoin::defaultPosition);
    TypeRegistry::Register<OnBonusCrystal>("OnBonusCrystal")
        .Field("goEffect", &OnBonusCrystal::goEffect)
        .Field("defaultPosition", &OnBonusCrystal::defaultPosition);
    TypeRegistry::Register<OnBonusCoinsX2>("OnBonusCoinsX2")
        .Field<platform::ObjectRef>("goEffect", &OnBonusCoinsX2::goEffect);
    TypeRegistry::Register<OnBonusScoreX2>("OnBonusScoreX2")
        .Field<platform::ObjectRef>("goEffect", &OnBonusScoreX2::goEffect);
    TypeRegistry::Register<OnBonusMagnet>("OnBonusMagnet");
    TypeRegistry::Register<OnBonusShield>("OnBonusShield")
        .Field("goEffectSource", &OnBonusShield::goEffectSource);
    TypeRegistry::Register<OnBonusTurbo>("OnBonusTurbo")
        .Field("goSourceEffectTurboFront", &OnBonusTurbo::goSourceEffectTurboFront);
    TypeRegistry::Register<OnBonusBomb>("OnBonusBomb")
        .Field("effeectChildren", &OnBonusBomb::effeectChildren)
        .Field("inMenu", &OnBonusBomb::inMenu)
        .Statics(&OnBonusBomb::OnGoOff);
}
