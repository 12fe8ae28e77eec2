#pragma once
// The Photoshop events that map to commands of this program, with the descriptor items
// that carry their parameters: one table read both ways by the action file codec.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "io/descriptor/descriptor.h"
#include "model/param_map.h"

namespace orvane {

enum class EventParamKind : uint8_t { UnitFloat, Long, Double, Bool, Enum };

struct EventParam {
    std::string_view descriptor_key;
    std::string_view param_key;
    EventParamKind kind = EventParamKind::Double;
    std::string_view unit;                      // UnitFloat: "#Pxl" or "#Prc"
    std::string_view enum_type;                 // Enum: the enumeration's type id
    std::span<const std::string_view> values;  // Enum: value ids by index
};

struct PhotoshopEvent {
    std::string_view command_id;
    std::string_view event_id;
    std::string_view display_name;
    std::span<const EventParam> params;
};

// The 23 events, in table order.
std::span<const PhotoshopEvent> photoshop_events();

// The event whose command id equals the id exactly, or null.
const PhotoshopEvent* photoshop_event_for_command(std::string_view command_id);
// The first event whose event id equals the id byte for byte, or null.
const PhotoshopEvent* photoshop_event_for_id(std::string_view event_id);

// The parameters the rows find among a descriptor's top-level items (possibly none).
ParamMap params_from_descriptor(std::span<const EventParam> rows, std::span<const DescItem> items);

}  // namespace orvane
