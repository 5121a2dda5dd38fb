#include "platform/ui/LayoutInputs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UITree.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {
namespace {

// Appends to the stored bytes (the vector keeps its capacity), or compares with them and stops at the
// first difference.
class Stream {
  public:
    Stream(std::vector<unsigned char>& bytes, bool write) : bytes_(bytes), write_(write) {}
    ~Stream() {
        if (write_) bytes_.resize(at_);  // keeps the capacity
    }
    bool Mismatched() const { return differs_; }
    // At the end: also when the stored bytes run on.
    bool Differs() const { return differs_ || (!write_ && at_ != bytes_.size()); }

    template <class T>
    void Put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&v, sizeof v);
    }
    void Put(const std::string& s) {
        Put(s.size());
        Bytes(s.data(), s.size());
    }

  private:
    void Bytes(const void* p, size_t n) {
        if (differs_) return;
        if (write_) {
            if (at_ + n > bytes_.size()) bytes_.resize(std::max(bytes_.size() * 2, at_ + n + 256));
            std::memcpy(bytes_.data() + at_, p, n);
        } else if (at_ + n > bytes_.size() || std::memcmp(bytes_.data() + at_, p, n) != 0) {
            differs_ = true;
        }
        at_ += n;
    }

    std::vector<unsigned char>& bytes_;
    bool write_;
    size_t at_ = 0;
    bool differs_ = false;
};

// Settings gathered into one value each, with no padding, so each is stored and compared in one go.
struct ElementInputs {
    float minWidth, minHeight, preferredWidth, preferredHeight;
    uint32_t ignoreLayout;
};
struct FitterInputs {
    FitMode horizontal, vertical;
};
struct GroupInputs {
    glm::vec4 padding;
    float spacing;
    TextAnchor alignment;
    bool controlWidth, controlHeight, expandWidth, expandHeight;
};
struct TextInputs {
    float fontSize, lineSpacing;
    TextAnchor alignment;
    TextOverflow overflow;
    uint32_t richText;
};
static_assert(sizeof(ElementInputs) == 20 && sizeof(FitterInputs) == 8 && sizeof(GroupInputs) == 28 &&
              sizeof(TextInputs) == 20);

// One pass for both directions, so what is stored and what is compared cannot drift apart.
bool Gather(const CanvasNodes& c, glm::vec2 screen, std::vector<unsigned char>& bytes, bool write) {
    bool differs;
    {
        Stream s(bytes, write);
        s.Put(screen);
        s.Put(c.scaler ? c.scaler->ScaleFor(screen) : 1.0f);
        s.Put(FontMetrics::Version());
        for (uint32_t i : c.extras) {
            if (s.Mismatched()) break;
            const UINode& n = c.nodes[i];
            if (const LayoutElement* e = n.element)
                s.Put(ElementInputs{e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight,
                                    e->ignoreLayout});
            if (const ContentSizeFitter* f = n.fitter) s.Put(FitterInputs{f->horizontalFit, f->verticalFit});
            if (const VerticalLayoutGroup* g = n.layout)
                s.Put(GroupInputs{g->padding, g->spacing, g->childAlignment, g->childControlWidth,
                                  g->childControlHeight, g->childForceExpandWidth,
                                  g->childForceExpandHeight});
        }
        // Only the texts the layout measured: another one does not change it, whatever it says.
        s.Put(c.measured.size());
        for (uint32_t i : c.measured) {
            if (s.Mismatched()) break;
            const Text& t = *c.nodes[i].text;
            s.Put(i);
            s.Put(TextInputs{t.fontSize, t.lineSpacing, t.alignment, t.overflow, t.richText});
            s.Put(t.font);
            s.Put(t.text);
        }
        differs = s.Differs();
    }
    return differs;
}

}  // namespace

bool LayoutInputs::Changed(const CanvasNodes& c, glm::vec2 screen) {
    // The rectangles first: an edited one is the usual change, and they need no stream.
    for (uint32_t i = 1; i < c.nodes.size(); ++i) {
        const UINode& n = c.nodes[i];
        if (n.active && !c.seen[i].Same(n.rect, *n.object)) return true;
    }
    return Gather(c, screen, const_cast<std::vector<unsigned char>&>(c.inputs), false);
}

void LayoutInputs::Store(CanvasNodes& c, glm::vec2 screen) {
    Gather(c, screen, c.inputs, true);
}

}  // namespace platform
