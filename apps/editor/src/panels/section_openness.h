#pragma once
// How far a collapsible section of the Properties panel is open while it animates: 0 shut,
// 1 open, moving linearly over the toolkit's animation time. The body is drawn clipped to
// that share of its last drawn height, the chevron turned by 90° times it.
#include <optional>

namespace orvane {

inline constexpr float kSectionAnimationSeconds = 1.f / 12.f;
// The clip of a body opening for the first time, before its height is known.
inline constexpr float kFirstOpeningClip = 10.f;

// The openness after `seconds` more of moving towards open (1) or shut (0).
float next_section_openness(float openness, bool open, float seconds);
// The height a body is drawn clipped to: nothing when shut, all of it when open (infinite
// while its height is unknown), between them the openness times its full height in
// 1/32 px (10 px while the height is unknown).
float section_clip_height(float openness, std::optional<float> full_height);

}  // namespace orvane
