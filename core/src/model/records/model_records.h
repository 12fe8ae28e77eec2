#pragma once
// The JSON records of the document model, all in one include: the field lists that drive
// json_read / json_write (model/json_record.h) for every model record, so that
// parse_json<T>(text), parse_json_value<T>(tree) and to_json_text(value) work for
//
//   layer properties  BlendMode, BlendIf, LayerProps (flattened into a layer entry)
//   layer comps       LayerComp, PatternIndex
//   layer styles      LayerStyle, Copies, Shadow, Glow, Satin, Overlay, PatternOverlay,
//                     Bevel, BevelTexture, BevelShape, Stroke, GradientOverlay, ColorStop,
//                     AlphaStop
//   text              TextMeta, TextRun, TextWarp
//   payloads          Adjustment, FillSource, SmartFilter
//   paths             VecPath, SubPath, Anchor
//   gradients         Gradient, GradientStop
//   values            Rgb ([r, g, b]), Point2f ([x, y]), ColorChoice (0 … 255)
//
// Optional payloads (a layer's style, text, adjustment, fill) are std::optional<T>: null
// or a missing key reads as absent.
#include "model/records/adjustment_records.h"
#include "model/records/blending_options.h"
#include "model/records/effect_records.h"
#include "model/records/gradient_records.h"
#include "model/records/layer_comp_records.h"
#include "model/records/layer_props_records.h"
#include "model/records/layer_style_records.h"
#include "model/records/record_values.h"
#include "model/records/text_records.h"
#include "model/records/vec_path_records.h"
