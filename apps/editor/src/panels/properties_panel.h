#pragma once
// The Properties panel: what the active layer is decides the view (the document's
// canvas, a layer's transform, an adjustment, the mask being edited); its sections edit
// through command ids.
#include <cstdint>
#include <optional>
#include <string>

#include "base/layer_id.h"
#include "panels/panel.h"

namespace orvane {

class Document;
class EditSession;

enum class PropertiesView { Document, Layer, Adjustment, Masks };

// The view for the active layer id: none or a group without text gives the document;
// an adjustment layer (or its mask) the adjustment; another layer's mask the masks.
PropertiesView choose_properties_view(const Document& doc, std::optional<LayerId> active);

// The Transform fields while one is being edited: the values typed or dragged so far,
// for the layer that was active when the edit began.
struct TransformFieldsEdit {
    bool active = false;
    LayerId layer_id{};
    float width = 0.f, height = 0.f, x = 0.f, y = 0.f, angle = 0.f;
};

// The command a finished Transform edit queues: the rotation when the angle is more than
// 0.001°, else the box; none when nothing differs from the layer's own values.
std::optional<std::string> transform_fields_command(const TransformFieldsEdit& typed, float width, float height, float x,
                                                    float y);

class PropertiesPanel final : public Panel {
public:
    std::string_view id() const override { return "properties"; }
    std::string_view title() const override { return "Properties"; }
    void draw(App& app) override;

private:
    void draw_transform_section(App& app, const EditSession& session, LayerId active);

    TransformFieldsEdit edit_;
    bool constrain_proportions_ = true;
};

}  // namespace orvane
