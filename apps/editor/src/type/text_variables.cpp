/*
 * Binds names to type layers through "var:" entries in the document's information and fills those
 * layers from a data set. apply_data_set_row passes every information entry to data_set_row_edit,
 * which gives an edit or nothing, and applies the edits only after all are collected. The layer id
 * is the link between the two: bind_text_variable writes it as decimal text and layer_id_digits
 * reads it back.
 */
#include "type/text_variables.h"

#include <charconv>

#include "app/app.h"
#include "app/type_edit.h"
#include "base/text/text_lookup.h"
#include "base/utf8.h"
#include "canvas/core_session.h"

namespace orvane {

namespace {

constexpr std::string_view kVariablePrefix = "var:";

// An unsigned decimal layer id ("+" allowed in front) that fits 64 bits.
std::optional<uint64_t> layer_id_digits(std::string_view v) {
    // from_chars takes no plus sign, so one is removed: "+12" gives 12, while "++12" fails the
    // digit test below.
    if (v.starts_with('+')) v.remove_prefix(1);
    if (v.empty() || v.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    uint64_t id = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), id);
    // Digits alone can still be too large: 18446744073709551616 is one past the 64-bit range and
    // gives no id.
    if (error != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return id;
}

}  // namespace

std::vector<std::pair<LayerId, std::string>> list_type_layers(const Document& doc) {
    std::vector<std::pair<LayerId, std::string>> out;
    const std::vector<LayerAtDepth> layers = doc.collect_layers();
    // The walk starts at the bottom of the stack; among type layers (never groups) its
    // reverse is the order from the top down.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (it->layer->text) out.emplace_back(it->layer->id, it->layer->props.name);
    return out;
}

// Erasing comes before inserting, so a layer can be bound again to the name it had. Layer 7 with "
// title " ends as "var:title" = "7", replacing whatever layer that name pointed to.
void bind_text_variable(std::map<std::string, std::string>& info, LayerId layer, std::string_view name) {
    const std::string digits = std::to_string(layer.value);
    std::erase_if(info, [&](const auto& entry) {
        return entry.first.starts_with(kVariablePrefix) && entry.second == digits;
    });
    const std::string_view bound = trim_white_space(name);
    if (!bound.empty()) info[std::string(kVariablePrefix) + std::string(bound)] = digits;
}

// Changes nothing itself: it returns an edited copy of the layer's text record for the caller to
// apply.
std::optional<std::pair<LayerId, TextMeta>> data_set_row_edit(const std::string& key, const std::string& value,
                                                              const std::vector<std::string>& header,
                                                              const std::vector<std::string>& row,
                                                              const Document& doc) {
    if (!key.starts_with(kVariablePrefix)) return std::nullopt;
    const std::string_view name = std::string_view(key).substr(kVariablePrefix.size());
    size_t column = 0;
    while (column < header.size() && header[column] != name) ++column;
    // The first header column with the name wins. A row shorter than the header may lack the
    // field, which leaves the layer alone; a field that is present but empty sets an empty text.
    if (column == header.size() || column >= row.size() || value.empty()) return std::nullopt;
    const std::optional<uint64_t> id = layer_id_digits(value);
    if (!id) return std::nullopt;
    const Layer* layer = doc.find_layer(LayerId{*id});
    if (!layer || !layer->text) return std::nullopt;
    TextMeta text = *layer->text;
    text.text = row[column];
    text.runs.clear();  // the whole text takes the record's own style
    return std::make_pair(layer->id, std::move(text));
}

void apply_data_set_row(App& app, const DataSetRows& rows, uint64_t row_index) {
    DocView* view = app.active_view();
    // Null for any other kind of session, and then nothing is applied and the status stays as it
    // was.
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core || rows.empty() || row_index >= rows.size()) return;
    // The edits are worked out first: applying one renders a layer, which the next reads.
    std::vector<std::pair<LayerId, TextMeta>> edits;
    for (const auto& [key, value] : core->session().document.info)
        if (auto edit = data_set_row_edit(key, value, rows[0], rows[row_index], core->session().document))
            edits.push_back(std::move(*edit));
    size_t applied = 0;
    for (auto& [layer, text] : edits) applied += apply_text_meta_to_type_layer(app, layer, std::move(text)) ? 1 : 0;
    // Counts only the edits that took, as merging must cover exactly the steps made here; a single
    // one needs no merging.
    if (applied >= 2) core->session().merge_last_steps(applied, "Apply Data Set");
    app.messages.status = translate("Apply Data Set") + ": " + std::to_string(edits.size());
}

}  // namespace orvane
