// The named sorting layers canvases are drawn in, bottom first. "Default" is always one of them; a name
// that is not a layer sorts as "Default".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SortingLayers {
  public:
    // Bottom first; "Default" is put first when the list lacks it.
    static void Set(std::vector<std::string> names);
    static const std::vector<std::string>& Names();
    static int IndexOf(std::string_view name);
};

}  // namespace platform
