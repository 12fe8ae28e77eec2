#pragma once
// JSON field lists of a layer comp (an element of the manifest's "comps") and of the
// pattern store's index ("patterns.json").
//
// A comp's "visible" and "styles" are arrays of [layer id, value] pairs; a style may be
// null (the layer has none). Ids are not checked against the document.
#include <string>
#include <vector>

#include "model/records/layer_style_records.h"
#include "model/layer_comp.h"

namespace orvane {

// The names of the stored patterns in library order; the n-th name belongs to the
// image file "pattern-<n>.png" beside the index.
struct PatternIndex {
    std::vector<std::string> names;
    friend bool operator==(const PatternIndex&, const PatternIndex&) = default;
};

ORVANE_JSON_RECORD(LayerComp,
                   json::required("name", &LayerComp::name),
                   json::required("visible", &LayerComp::visible),
                   json::defaulted("styles", &LayerComp::styles));

ORVANE_JSON_RECORD(PatternIndex, json::required("names", &PatternIndex::names));

}  // namespace orvane
