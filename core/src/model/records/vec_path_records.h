#pragma once
// JSON field lists of a vector path, its sub-paths and their anchors. Every key is
// required and always written; points are arrays of exactly two numbers [x, y].
#include "model/records/record_values.h"
#include "model/vec_path.h"

namespace orvane {

ORVANE_JSON_RECORD(Anchor,
                   json::required("p", &Anchor::p),
                   json::required("i", &Anchor::i),
                   json::required("o", &Anchor::o));

ORVANE_JSON_RECORD(SubPath,
                   json::required("anchors", &SubPath::anchors),
                   json::required("closed", &SubPath::closed));

ORVANE_JSON_RECORD(VecPath,
                   json::required("name", &VecPath::name),
                   json::required("subpaths", &VecPath::subpaths));

}  // namespace orvane
