// A coin place on a road section: a marker without data whose position the section fills with a candy.
#pragma once

#include "platform/core/Behaviour.h"

class BonusPosition : public platform::Behaviour {
  public:
    static void Register();
};
