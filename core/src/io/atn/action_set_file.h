#pragma once
// Photoshop action files (.atn, version 16). Steps whose event is in the event table
// become commands with parameters; every other step is kept as its bytes and written back
// unchanged. A reading failure is a format CoreError "not a Photoshop actions (.atn)
// file: " and a reason, and keeps no action.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "model/action.h"

namespace orvane {

inline constexpr std::string_view kAtnErrorPrefix = "not a Photoshop actions (.atn) file: ";
inline constexpr uint32_t kMaxAtnActions = 10000;
inline constexpr uint32_t kMaxAtnSteps = 100000;

struct ActionSet {
    std::string name;
    std::vector<Action> actions;
    friend bool operator==(const ActionSet&, const ActionSet&) = default;
};

Result<ActionSet> read_action_set_file(std::span<const uint8_t> bytes);

// The file's bytes, and how many steps were left out for having no Photoshop event.
struct EncodedActionSet {
    std::vector<uint8_t> bytes;
    size_t left_out = 0;
};
EncodedActionSet encode_action_set(const ActionSet& set);

}  // namespace orvane
