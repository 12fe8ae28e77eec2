/*
 * Binds the members of the saved records to their JSON keys through the record macros, with two
 * helpers setting how a member behaves. Members listed with key fall back to a default when
 * absent, number adds the float codec on top, and json::required marks those that have no
 * fallback. Inner records come before the ones that hold them, ending with Settings; a new record
 * keeps to that order so that its field list is declared ahead of its use. Each list is followed
 * by its own check against repeated keys.
 */
#pragma once
// The field lists of the settings file: the Settings record with its 37 keys in file order
// and the records inside it. Every key is optional and takes the value of a record made by
// default when it is missing; a value of the wrong form, and any key given twice in one of
// these records (also one the record does not know), rejects the whole file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_reader.h"
#include "base/json/json_record.h"
#include "model/records/vec_path_records.h"
#include "settings/saved_records.h"
#include "settings/settings.h"
#include "settings/settings_forms.h"

namespace orvane {

namespace settings_detail {

// A key of the settings file: missing, it takes the value of a record made by default.
template <class R, class T>
json::Field<R, T> key(std::string_view name, T R::*member) {
    // The default is read from a freshly made R, so the struct's member initialisers are the one
    // place where defaults live. Changing an initialiser also changes what an existing file
    // without that key loads as. R must be default-constructible.
    return json::defaulted(name, member, R{}.*member);
}

// A float field in the file's own number form.
template <class R, class T>
auto number(std::string_view name, T R::*member) {
    // The codec follows from the member's type: float, or an optional, string-keyed map or array
    // of it. Another type does not compile, since SettingsFloats is only declared in general.
    // Going through the float's own digits keeps 0.1f as 0.1, where plain widening to double would
    // give 0.10000000149011612.
    return key(name, member).template codec<SettingsFloats<T>>();
}

}  // namespace settings_detail

// Nineteen names, matching the panel kinds 0 to 18 that App::flyout can hold. They are the text
// stored in the file, so a changed spelling no longer matches files already saved.
ORVANE_JSON_ENUM(PanelId, "History", "Navigator", "Histogram", "Info", "Styles", "Character", "Paragraph", "Glyphs",
                 "CharacterStyles", "ParagraphStyles", "Brushes", "BrushSettings", "Shapes", "Actions", "ToolPresets",
                 "CloneSource", "LayerComps", "Notes", "MeasurementLog");

// Of these members only properties_height takes the float codec; the others are stored in their
// types' usual form.
ORVANE_JSON_RECORD(WorkspaceSnap,
                   settings_detail::key("show_tools", &WorkspaceSnap::show_tools),
                   settings_detail::key("show_options", &WorkspaceSnap::show_options),
                   settings_detail::key("show_color", &WorkspaceSnap::show_color),
                   settings_detail::key("color_tab", &WorkspaceSnap::color_tab),
                   settings_detail::key("show_properties", &WorkspaceSnap::show_properties),
                   settings_detail::key("props_tab", &WorkspaceSnap::props_tab),
                   settings_detail::key("show_layers", &WorkspaceSnap::show_layers),
                   settings_detail::key("layers_tab", &WorkspaceSnap::layers_tab),
                   settings_detail::key("flyout", &WorkspaceSnap::flyout),
                   settings_detail::key("docked", &WorkspaceSnap::docked),
                   settings_detail::number("properties_height", &WorkspaceSnap::properties_height));
// The check is declared record by record, so a record added to this header needs its own line.
ORVANE_JSON_KEYS_ONCE(WorkspaceSnap);

// append_text_style fills these six members from the text being edited. align is a number:
// text_style_row shows 0 as left, 1 as centre and other values as right.
ORVANE_JSON_RECORD(TextStyle,
                   settings_detail::key("name", &TextStyle::name),
                   settings_detail::key("font", &TextStyle::font),
                   settings_detail::number("size", &TextStyle::size),
                   settings_detail::number("tracking", &TextStyle::tracking),
                   settings_detail::number("leading", &TextStyle::leading),
                   settings_detail::key("align", &TextStyle::align));
ORVANE_JSON_KEYS_ONCE(TextStyle);

// The four measures go through number, whose codec writes null in place of an infinite or NaN
// value, as JSON has no number for either.
ORVANE_JSON_RECORD(BrushPreset,
                   settings_detail::key("name", &BrushPreset::name),
                   settings_detail::key("tip", &BrushPreset::tip),
                   settings_detail::number("size", &BrushPreset::size),
                   settings_detail::number("hardness", &BrushPreset::hardness),
                   settings_detail::number("angle", &BrushPreset::angle),
                   settings_detail::number("roundness", &BrushPreset::roundness));
ORVANE_JSON_KEYS_ONCE(BrushPreset);

// An entry holding just a name still loads: the other five members come from ToolPreset{}.
ORVANE_JSON_RECORD(ToolPreset,
                   settings_detail::key("name", &ToolPreset::name),
                   settings_detail::key("tool", &ToolPreset::tool),
                   settings_detail::number("size", &ToolPreset::size),
                   settings_detail::number("hardness", &ToolPreset::hardness),
                   settings_detail::number("opacity", &ToolPreset::opacity),
                   settings_detail::number("flow", &ToolPreset::flow));
ORVANE_JSON_KEYS_ONCE(ToolPreset);

// All three members are required, so a note without a position or text is not filled in with
// defaults. The coordinates name the float codec directly because number goes through key, which
// would make them optional.
ORVANE_JSON_RECORD(Note,
                   json::required("x", &Note::x).codec<SettingsFloats<float>>(),
                   json::required("y", &Note::y).codec<SettingsFloats<float>>(),
                   json::required("text", &Note::text));
ORVANE_JSON_KEYS_ONCE(Note);

// Neither member has a fallback: a step that carries this object must have both keys, while the
// object as a whole may be absent from its ActionStep.
ORVANE_JSON_RECORD(ForeignStep, json::required("name", &ForeignStep::name), json::required("raw", &ForeignStep::raw));
ORVANE_JSON_KEYS_ONCE(ForeignStep);

// Only id must be present. params and foreign are left out of the file while they equal their
// defaults, and a missing key reads back as that same default, so nothing is lost on the way. A
// plain step is thus written with three keys: id, enabled and dialog. The codec for params works
// inwards, from the optional to the map to its values.
ORVANE_JSON_RECORD(ActionStep,
                   json::required("id", &ActionStep::id),
                   settings_detail::key("params", &ActionStep::params)
                       .codec<SettingsFloats<std::optional<ParamMap>>>()
                       .skip_if_default(),
                   settings_detail::key("enabled", &ActionStep::enabled),
                   settings_detail::key("dialog", &ActionStep::dialog),
                   settings_detail::key("foreign", &ActionStep::foreign).skip_if_default());
ORVANE_JSON_KEYS_ONCE(ActionStep);

// An action without steps still needs its "steps" key, with an empty list; leaving the key out is
// not the same as having none.
ORVANE_JSON_RECORD(Action, json::required("name", &Action::name), json::required("steps", &Action::steps));
ORVANE_JSON_KEYS_ONCE(Action);

// Defaults apply at two levels: an empty object here fills each member from QuickExport{}, while a
// missing quick_export key in the outer object takes the member as Settings{} holds it.
ORVANE_JSON_RECORD(QuickExport,
                   settings_detail::key("format", &QuickExport::format),
                   settings_detail::key("transparency", &QuickExport::transparency),
                   settings_detail::key("quality", &QuickExport::quality),
                   settings_detail::key("location", &QuickExport::location));
ORVANE_JSON_KEYS_ONCE(QuickExport);

// A file holding only "snap" takes the other ten values from ViewPrefs{}. A switch added here
// therefore starts at its initialiser for users whose file predates it.
ORVANE_JSON_RECORD(ViewPrefs,
                   settings_detail::key("show_guides", &ViewPrefs::show_guides),
                   settings_detail::key("lock_guides", &ViewPrefs::lock_guides),
                   settings_detail::key("lock_slices", &ViewPrefs::lock_slices),
                   settings_detail::key("snap", &ViewPrefs::snap),
                   settings_detail::key("snap_guides", &ViewPrefs::snap_guides),
                   settings_detail::key("snap_bounds", &ViewPrefs::snap_bounds),
                   settings_detail::key("snap_grid", &ViewPrefs::snap_grid),
                   settings_detail::key("snap_layers", &ViewPrefs::snap_layers),
                   settings_detail::key("new_guide_vertical", &ViewPrefs::new_guide_vertical),
                   settings_detail::key("smart_guides", &ViewPrefs::smart_guides),
                   settings_detail::key("artboard_names", &ViewPrefs::artboard_names));
ORVANE_JSON_KEYS_ONCE(ViewPrefs);

// The root object of the file. The codecs spelled out below are for optional floats and containers
// of floats: an unset optional is written as null, and a set one passes to the codec of what it
// holds. So task_bar_pin is either null or an array of two numbers, and gallery_last either null
// or an object of named numbers. The codec's type must equal the member's type exactly, because
// its read takes the member by reference.
ORVANE_JSON_RECORD(Settings,
                   settings_detail::key("lang", &Settings::lang),
                   settings_detail::key("recent", &Settings::recent),
                   settings_detail::key("recent_times", &Settings::recent_times),
                   settings_detail::key("jpeg_quality", &Settings::jpeg_quality),
                   settings_detail::key("jpeg_format", &Settings::jpeg_format),
                   settings_detail::key("tiff_compression", &Settings::tiff_compression),
                   settings_detail::key("recent_swatches", &Settings::recent_swatches),
                   settings_detail::key("custom_swatches", &Settings::custom_swatches),
                   settings_detail::key("swatch_libraries", &Settings::swatch_libraries),
                   settings_detail::key("swatch_collapsed", &Settings::swatch_collapsed),
                   settings_detail::key("imported_styles", &Settings::imported_styles),
                   settings_detail::key("tools_two_columns", &Settings::tools_two_columns),
                   settings_detail::key("shortcuts", &Settings::shortcuts),
                   settings_detail::key("hidden_tool_groups", &Settings::hidden_tool_groups),
                   settings_detail::key("character_styles", &Settings::character_styles),
                   settings_detail::key("paragraph_styles", &Settings::paragraph_styles),
                   settings_detail::key("layer_style_show_all", &Settings::layer_style_show_all),
                   settings_detail::key("gallery_last", &Settings::gallery_last)
                       .codec<SettingsFloats<std::optional<std::map<std::string, float>>>>(),
                   settings_detail::key("notes", &Settings::notes),
                   settings_detail::key("tool_presets", &Settings::tool_presets),
                   settings_detail::key("brush_presets", &Settings::brush_presets),
                   settings_detail::key("recent_brushes", &Settings::recent_brushes),
                   settings_detail::key("brush_picker_hide_recent", &Settings::brush_picker_hide_recent),
                   settings_detail::key("doc_notes", &Settings::doc_notes),
                   settings_detail::key("properties_height", &Settings::properties_height)
                       .codec<SettingsFloats<std::optional<float>>>(),
                   settings_detail::key("brush_dynamics", &Settings::brush_dynamics),
                   settings_detail::key("brush_spacing", &Settings::brush_spacing)
                       .codec<SettingsFloats<std::optional<float>>>(),
                   settings_detail::key("brush_smoothing", &Settings::brush_smoothing)
                       .codec<SettingsFloats<std::optional<float>>>(),
                   settings_detail::key("custom_workspaces", &Settings::custom_workspaces),
                   settings_detail::key("task_bar", &Settings::task_bar),
                   settings_detail::key("task_bar_pin", &Settings::task_bar_pin)
                       .codec<SettingsFloats<std::optional<std::array<float, 2>>>>(),
                   settings_detail::key("actions", &Settings::actions),
                   settings_detail::key("quick_export", &Settings::quick_export),
                   settings_detail::key("check_updates", &Settings::check_updates),
                   settings_detail::key("custom_shapes", &Settings::custom_shapes),
                   settings_detail::key("view", &Settings::view),
                   settings_detail::key("font_preview", &Settings::font_preview));
// This covers the root object's own keys; repeats inside a style, preset, note or action fall to
// that record's own line above.
ORVANE_JSON_KEYS_ONCE(Settings);

}  // namespace orvane
