/*
 * Ties the fields, the drawn body and the runs together: draw edits fields_ frame by frame, and
 * commit hands them to the run. For Photomerge the decision falls in draw and the work in commit,
 * with blend_ carrying the choice from one to the other.
 */
#include "dialogs/automation_dialog.h"

#include "app/app.h"
#include "dialogs/automation_runs.h"
#include "dialogs/dialog_window.h"

namespace orvane {

AutomationFields automation_defaults(AutomationKind kind) {
    AutomationFields f;
    f.kind = kind;
    // Index 0 is JPEG in Image Processor's own list, so both kinds start on it.
    f.file_type = kind == AutomationKind::Batch ? 1 : 0;  // Batch writes JPEG first
    f.fit_width = f.fit_height = 1920;
    f.sheet_width = 2480;  // an A4 page at 300 ppi
    f.sheet_height = 3508;
    // On this sheet 5 × 6 gives 30 cells of 472 × 561 px.
    f.columns = 5;
    f.rows = 6;
    return f;
}

std::string_view AutomationDialog::id() const {
    switch (fields_.kind) {
        case AutomationKind::Batch: return "batch";
        case AutomationKind::ImageProcessor: return "image_processor";
        case AutomationKind::ContactSheet: return "contact_sheet";
        case AutomationKind::Photomerge: return "photomerge";
    }
    return "batch";
}

JsonValue AutomationDialog::snapshot_values() const {
    const auto number = [](int64_t v) { return JsonValue::number(JsonNumber::from_i64(v)); };
    JsonValue::Object o;
    o.emplace_back("action", number(int64_t(fields_.action)));
    o.emplace_back("file_type", number(int64_t(fields_.file_type)));
    o.emplace_back("quality", number(fields_.quality));
    o.emplace_back("resize_to_fit", JsonValue::boolean(fields_.resize_to_fit));
    o.emplace_back("fit_width", number(fields_.fit_width));
    o.emplace_back("fit_height", number(fields_.fit_height));
    o.emplace_back("sheet_width", number(fields_.sheet_width));
    o.emplace_back("sheet_height", number(fields_.sheet_height));
    o.emplace_back("columns", number(fields_.columns));
    o.emplace_back("rows", number(fields_.rows));
    // The photos are told by count, not by path.
    o.emplace_back("photos", number(int64_t(photos_.size())));
    return JsonValue::object(std::move(o));
}

DialogAnswer AutomationDialog::draw(App& app) {
    std::vector<std::string> actions;
    // The names are gathered anew each frame, so the list follows the settings.
    for (const Action& a : app.run.settings.actions) actions.push_back(a.name);
    const DialogAnswer buttons = draw_automation_body(fields_, actions);
    if (fields_.kind != AutomationKind::Photomerge) return buttons;
    // A button pressed this frame wins over the keys.
    const DialogAnswer keys = buttons == DialogAnswer::Open ? dialog_key_answer() : buttons;
    const PhotomergeOutcome out = photomerge_outcome(fields_.photomerge_choice, keys);
    // Cleared once read, so a press counts for one frame only and drawing again cannot run the
    // merge a second time.
    fields_.photomerge_choice = 2;
    if (out.run) {
        blend_ = out.blend;
        return DialogAnswer::Commit;
    }
    return out.close ? DialogAnswer::Cancel : DialogAnswer::Open;
}

void AutomationDialog::commit(App& app) {
    // run_automation does nothing for Photomerge, whose photos are held here and not in the
    // fields.
    if (fields_.kind == AutomationKind::Photomerge) {
        run_photomerge(app, photos_, blend_);
        return;
    }
    run_automation(app, fields_);
}

}  // namespace orvane
