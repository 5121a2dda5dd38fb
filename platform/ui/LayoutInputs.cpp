#include "platform/ui/LayoutInputs.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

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

// Compares with what is stored; a writer also stores, a checker stops at the first difference.
class Writer {
  public:
    Writer(std::vector<unsigned char>& out, bool write) : out_(out), write_(write) {}
    bool Changed() const { return changed_ || at_ != out_.size(); }
    bool Stopped() const { return changed_ && !write_; }
    void Finish() {
        if (write_) out_.resize(at_);
    }

    template <class T>
    void Put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (Stopped()) return;
        if (at_ + sizeof v > out_.size()) return Grow(&v, sizeof v);
        unsigned char* dst = out_.data() + at_;
        at_ += sizeof v;
        if (!changed_ && Same(dst, v)) return;
        changed_ = true;
        if (write_) std::memcpy(dst, &v, sizeof v);
    }
    void Put(const std::string& s) {
        Put(s.size());
        if (Stopped()) return;
        if (at_ + s.size() > out_.size()) return Grow(s.data(), s.size());
        unsigned char* dst = out_.data() + at_;
        at_ += s.size();
        if (!changed_ && std::memcmp(dst, s.data(), s.size()) == 0) return;
        changed_ = true;
        if (write_) std::memcpy(dst, s.data(), s.size());
    }

  private:
    // Word by word, which the compiler unrolls for a type of known size.
    template <class T>
    static bool Same(const unsigned char* stored, const T& v) {
        const auto* now = reinterpret_cast<const unsigned char*>(&v);
        size_t i = 0;
        for (; i + 8 <= sizeof v; i += 8) {
            uint64_t x, y;
            std::memcpy(&x, stored + i, 8);
            std::memcpy(&y, now + i, 8);
            if (x != y) return false;
        }
        for (; i < sizeof v; ++i)
            if (stored[i] != now[i]) return false;
        return true;
    }
    void Grow(const void* p, size_t n) {
        changed_ = true;
        if (!write_) return;
        out_.resize(at_ + n);
        std::memcpy(out_.data() + at_, p, n);
        at_ += n;
    }

    std::vector<unsigned char>& out_;
    bool write_;
    size_t at_ = 0;
    bool changed_ = false;
};

// A rectangle's settings and its object's scale, compared in one go.
struct RectInputs {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
};

}  // namespace

bool LayoutInputs::Changed(const CanvasNodes& c, glm::vec2 screen, const std::vector<unsigned char>& stored) {
    return Gather(c, screen, const_cast<std::vector<unsigned char>&>(stored), false);
}

bool LayoutInputs::Store(const CanvasNodes& c, glm::vec2 screen, std::vector<unsigned char>& stored) {
    return Gather(c, screen, stored, true);
}

bool LayoutInputs::Gather(const CanvasNodes& c, glm::vec2 screen, std::vector<unsigned char>& stored,
                          bool write) {
    Writer w(stored, write);
    w.Put(screen);
    w.Put(c.scaler ? c.scaler->ScaleFor(screen) : 1.0f);
    w.Put(FontMetrics::Version());
    for (const UINode& n : c.nodes) {
        if (w.Stopped()) break;
        if (!n.active) continue;
        const glm::vec3 scale = n.object->LocalScale();
        if (const UIRect* r = n.rect)
            w.Put(RectInputs{r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta,
                             glm::vec2(scale)});
        else
            w.Put(glm::vec2(scale));
        if (const LayoutElement* e = n.element) {
            w.Put(e->ignoreLayout);
            w.Put(glm::vec4(e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight));
        }
        if (const ContentSizeFitter* f = n.fitter) {
            w.Put(f->horizontalFit);
            w.Put(f->verticalFit);
        }
        if (const VerticalLayoutGroup* g = n.layout) {
            w.Put(g->padding);
            w.Put(g->spacing);
            w.Put(g->childAlignment);
            w.Put(g->childControlWidth);
            w.Put(g->childControlHeight);
            w.Put(g->childForceExpandWidth);
            w.Put(g->childForceExpandHeight);
        }
        // A text that no fitter or group measured does not change the layout, whatever it says.
        if (const Text* t = n.measured ? n.text : nullptr) {
            w.Put(t->fontSize);
            w.Put(t->alignment);
            w.Put(t->overflow);
            w.Put(t->richText);
            w.Put(t->lineSpacing);
            w.Put(t->font);
            w.Put(t->text);
        }
    }
    const bool changed = w.Changed();
    w.Finish();
    return changed;
}

}  // namespace platform
