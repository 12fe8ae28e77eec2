#pragma once
// Variables of a document: a name bound to one type layer, kept in the document's
// information as "var:" + name → the layer's id in decimal digits. Binding, the edits a
// data set row makes, and applying a row to the active document.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/layer_id.h"
#include "files/data_set_file.h"
#include "model/document.h"
#include "model/text_meta.h"

namespace orvane {

class App;

// The document's type layers, (id, name), from the top of the stack down.
std::vector<std::pair<LayerId, std::string>> list_type_layers(const Document& doc);

// Binds `layer` to the trimmed `name`: the layer's other variables go, a variable of that
// name moves to it; an empty name only unbinds the layer. Keys without "var:" stay.
void bind_text_variable(std::map<std::string, std::string>& info, LayerId layer, std::string_view name);

// The edit one information entry makes with the row (the header is row 0): the bound
// type layer and its text record holding the row's field of the variable's column as its
// whole text; none for an entry that is no variable, names no header column, has no
// field in the row, or does not name a type layer of the document.
std::optional<std::pair<LayerId, TextMeta>> data_set_row_edit(const std::string& key, const std::string& value,
                                                              const std::vector<std::string>& header,
                                                              const std::vector<std::string>& row,
                                                              const Document& doc);

// Applies row `row_index` of the data set to the active document's variables, the edits
// of two or more layers as one step "Apply Data Set"; the status tells how many changed.
void apply_data_set_row(App& app, const DataSetRows& rows, uint64_t row_index);

}  // namespace orvane
