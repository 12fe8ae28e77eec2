/*
 * Clones a layer style and shrinks the clone in place with one overloaded function object, which
 * picks the fields to scale by the effect's type. The optional and vector overloads unwrap their
 * contents and call back into the same object, so single effects and the lists in copies share one
 * set of rules.
 */
#include "canvas/style_at_level.h"

namespace orvane {
namespace {

struct Scaler {
    float f;
    void operator()(Shadow& s) const {
        s.distance *= f;
        s.size *= f;
    }
    void operator()(Glow& g) const { g.size *= f; }
    void operator()(Bevel& b) const {
        b.size *= f;
        b.soften *= f;
        if (b.texture) b.texture->scale *= f;
    }
    void operator()(Satin& s) const {
        s.distance *= f;
        s.size *= f;
    }
    void operator()(PatternOverlay& p) const { p.scale *= f; }
    void operator()(Stroke& s) const {
        s.size *= f;
        if (s.pattern) (*this)(*s.pattern);
    }
    template <class T>
    void operator()(std::optional<T>& effect) const {
        // An unset effect stays unset.
        if (effect) (*this)(*effect);
    }
    template <class T>
    void operator()(std::vector<T>& effects) const {
        for (T& e : effects) (*this)(e);
    }
};

}  // namespace

LayerStyle style_at_level(const LayerStyle& style, uint8_t level) {
    LayerStyle out = style.clone();
    // Level 3 gives a factor of 1/8, so a distance of 40 becomes 5. The level must stay below 32,
    // the width of the shifted value.
    const Scaler scale{1.f / float(1u << level)};
    scale(out.drop_shadow);
    scale(out.inner_shadow);
    scale(out.outer_glow);
    scale(out.inner_glow);
    scale(out.bevel);
    scale(out.stroke);
    scale(out.satin);
    scale(out.pattern_overlay);
    scale(out.copies.stroke);
    scale(out.copies.inner_shadow);
    scale(out.copies.drop_shadow);
    return out;
}

}  // namespace orvane
