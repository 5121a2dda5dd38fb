// What the layout reads of one element's own rectangle and its object's scale, kept by the layout as
// it places the element, so the next frame can tell whether laying it out again would change anything.
#pragma once

#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>

#include "platform/core/SceneObject.h"
#include "platform/ui/UIRect.h"

namespace platform {

struct UIRectInputs {
    glm::vec2 anchorMin{0}, anchorMax{0}, pivot{0}, anchoredPosition{0}, sizeDelta{0};
    glm::vec2 scale{1};

    // Member by member: a copy through a whole temporary stalls on its narrower stores.
    void Keep(const UIRect* r, const SceneObject& object) {
        if (r) {
            anchorMin = r->anchorMin;
            anchorMax = r->anchorMax;
            pivot = r->pivot;
            anchoredPosition = r->anchoredPosition;
            sizeDelta = r->sizeDelta;
        }
        const glm::vec3 s = object.LocalScale();
        scale = {s.x, s.y};
    }
    // Bit for bit, with one branch: the check runs over every node of an idle canvas each frame.
    bool Same(const UIRect* r, const SceneObject& object) const {
        const glm::vec3 s = object.LocalScale();
        uint64_t differs = Bits(scale) ^ Bits(glm::vec2(s.x, s.y));
        if (r)
            differs |= (Bits(anchorMin) ^ Bits(r->anchorMin)) | (Bits(anchorMax) ^ Bits(r->anchorMax)) |
                       (Bits(pivot) ^ Bits(r->pivot)) | (Bits(anchoredPosition) ^ Bits(r->anchoredPosition)) |
                       (Bits(sizeDelta) ^ Bits(r->sizeDelta));
        return differs == 0;
    }

  private:
    static uint64_t Bits(glm::vec2 v) {
        uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    }
};

}  // namespace platform
