// Whether the runner is on the road: a section (or the start section) lies under it, and it has not
// dropped below the road. A run that leaves the road falls into the void without dying, so a long
// run must check this as it goes, not only that it is still alive.
#pragma once

#include <string>

namespace testing_support {

// Empty when the runner is on the road; otherwise where it is and what is missing under it.
std::string OffTheRoad();

}  // namespace testing_support
