/*
 * Carries out a confirmed automation. run_automation asks for folders through choose_path, and the
 * callbacks carry copies of the fields on to the work: Batch and Image Processor share
 * write_each_image and differ only in the step applied to each open document, while Contact Sheet
 * lays thumbnails out by contact_sheet_geometry. Photomerge has its paths already and goes
 * straight to the merge. The folder conversions count a failed file and go on; Photomerge stops at
 * its first failure with a message.
 */
#include "dialogs/automation_runs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <variant>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "commands/clipboard_commands.h"
#include "commands/type_layers.h"
#include "model/records/text_records.h"
#include "typeset/type_render.h"
#include "composite/thumbnails.h"
#include "dialogs/file_choice.h"
#include "image/panorama_assembly.h"
#include "io/raster_export.h"
#include "files/open_by_kind.h"

namespace orvane {
namespace {

constexpr std::array<std::string_view, 13> kImageExtensions = {
    "png", "jpg", "jpeg", "tif", "tiff", "webp", "bmp", "gif", "psd", "psb", "tga", "avif", "orvane"};
// The extensions of the Batch and Image Processor file-type lists, in their orders.
constexpr std::array<const char*, 5> kBatchExtensions = {"png", "jpg", "tif", "webp", "psd"};
// The same file_type number means different formats in the two lists: 0 is png for Batch but jpg
// here. Each order must match its list in the dialog, or a file is written in another format than
// the one picked.
constexpr std::array<const char*, 5> kImageProcessorExtensions = {"jpg", "png", "tif", "webp", "psd"};

// Changes ASCII letters only, so the bytes of UTF-8 text stay whole and the result does not depend
// on the locale.
std::string ascii_lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// Stops at the first step that ends in an error. Skipped steps do not count as failures, so an
// action with nothing to run still succeeds and its image is simply converted.
bool run_recorded_steps(const Action& action, CoreDocumentSession& session) {
    for (const ActionStep& step : action.steps) {
        if (!step.enabled || step.foreign) continue;
        const CommandOutcome out = step.params ? session.run_operation(step.id, *step.params) : session.run_command(step.id);
        if (out.kind == CommandOutcome::Kind::Error) return false;
    }
    return true;
}

bool fit_into_box(CoreDocumentSession& session, const AutomationFields& f) {
    if (!f.resize_to_fit) return true;
    const Document& doc = session.session().document;
    const int32_t width = int32_t(doc.width), height = int32_t(doc.height);
    const auto [w, h] = fitted_image_size(width, height, f.fit_width, f.fit_height);
    // An image that already fits is left alone, without running a resize to its own size.
    if (w == width && h == height) return true;
    // The operation takes floats, which hold whole numbers exactly up to 2^24, far above the 30000
    // px the dialog allows for the box.
    const ParamMap size = {{"width", float(w)}, {"height", float(h)}, {"constrain", 0.f}, {"resample", 0.f}};
    return session.run_operation("image.size", size).kind != CommandOutcome::Kind::Error;
}

// Opens, changes and exports one file at a time, each in a session of its own that ends with its
// turn. A file that fails to open, to be worked on or to export adds one to failed, and the loop
// goes on to the next.
void write_each_image(App& app, const std::filesystem::path& source, const std::filesystem::path& destination,
                      const std::string& extension, std::optional<uint8_t> quality, const std::string& title,
                      const std::function<bool(CoreDocumentSession&)>& work) {
    std::error_code ignored;
    std::filesystem::create_directories(destination, ignored);  // a failure shows as failed writes
    size_t written = 0, failed = 0;
    for (const std::filesystem::path& file : list_automation_images(source)) {
        Result<Document> opened = load_document_model(file);
        if (!opened.ok()) {
            ++failed;
            continue;
        }
        CoreDocumentSession session(std::move(opened.value()));
        if (!work(session)) {
            ++failed;
            continue;
        }
        ExportOptions options;
        options.jpeg_format = 1;
        options.profile_policy = 2;
        // Other formats keep the export's default options; the quality applies to JPEG alone.
        if (extension == "jpg") options.jpeg_quality = quality;
        // The extension is appended to the stem, so a name with inner dots keeps them: "a.b.png"
        // becomes "a.b.jpg", where replacing the extension of "a.b" would give "a.jpg".
        const std::filesystem::path out = destination / (file.stem().string() + "." + extension);
        if (export_document(session.session().document, out, options).ok()) ++written;
        else ++failed;
    }
    // Twelve written and one failed reads as the title, 12 with a tick, then 1 with a cross; the
    // second part is left out when nothing failed.
    std::string status = title + ": " + std::to_string(written) + " \xE2\x9C\x93";
    if (failed > 0) status += "  " + std::to_string(failed) + " \xE2\x9C\x97";
    app.messages.status = std::move(status);
}

// The source, then the destination folder, then the work over every image.
void over_two_folders(App& app, const AutomationFields& f) {
    // The callbacks hold f and source by value, so they do not depend on the dialog's fields or on
    // this call's locals. The destination is asked for from within the source's callback, which
    // fixes the order of the two questions.
    choose_path(app, platform::FileDialogKind::SourceFolder, "Source", "", [f](App& a, const std::string& source) {
        choose_path(a, platform::FileDialogKind::ExportFolder, "Destination", "",
                    [f, source](App& b, const std::string& destination) {
                        if (f.kind == AutomationKind::Batch) {
                            // The index is checked against the settings as they are now, not as
                            // they were when the dialog was drawn. With no recorded actions,
                            // nothing is written.
                            if (f.action >= b.run.settings.actions.size()) return;
                            // A copy keeps the steps steady for the whole run. The work below may
                            // refer to it because write_each_image calls the work before it
                            // returns and does not keep it.
                            const Action action = b.run.settings.actions[f.action];
                            const std::string ext = kBatchExtensions[std::min<uint64_t>(f.file_type, 4)];
                            write_each_image(b, source, destination, ext, b.run.settings.jpeg_quality,
                                             translate("Batch"), [&](CoreDocumentSession& s) {
                                                 return run_recorded_steps(action, s);
                                             });
                            return;
                        }
                        const std::string ext = kImageProcessorExtensions[std::min<uint64_t>(f.file_type, 4)];
                        // Image Processor uses the dialog's quality, Batch the one in the
                        // settings. Clamping comes before the cast, which would turn -1 into 255.
                        write_each_image(b, source, destination, ext, uint8_t(std::clamp(f.quality, 0, 12)),
                                         translate("Image Processor"),
                                         [&](CoreDocumentSession& s) { return fit_into_box(s, f); });
                    });
    });
}

// The file's name centred under its cell; a caption that cannot be made (no font for
// it) is left out without a word.
void add_caption(EditSession& session, const std::string& file_name, int32_t x, int32_t y) {
    const auto number = [](double v) { return JsonValue::number(JsonNumber::from_f64(v)); };
    // The caption is described as JSON and read back into a TextMeta, then rendered, because the
    // type layer needs the bitmap's place and size along with the record.
    JsonValue::Object o;
    o.emplace_back("text", JsonValue::string(file_name));
    o.emplace_back("font", JsonValue::string("Arial"));
    o.emplace_back("size", number(13));
    o.emplace_back("color", JsonValue::array({number(0), number(0), number(0)}));
    o.emplace_back("x", number(x));
    o.emplace_back("y", number(y));
    o.emplace_back("align", JsonValue::number(JsonNumber::from_i64(1)));  // centred
    Result<TextMeta> meta = parse_json<TextMeta>(json_tree_text(JsonValue::object(std::move(o)), JsonStyle::Compact));
    if (!meta.ok()) return;
    Result<TypeBitmap> shown = render_text_meta(meta.value());
    if (!shown.ok()) return;
    (void)add_type_layer(session, meta.value(), shown->left, shown->top, shown->width, shown->height, shown->rgba);
}

void make_contact_sheet(App& app, const AutomationFields& f, const std::string& source) {
    const std::vector<std::filesystem::path> images = list_automation_images(source);
    if (images.empty()) {
        app.messages.status = translate("No images found");
        return;
    }
    const std::optional<ContactSheetGeometry> g = contact_sheet_geometry(f);
    if (!g) return;
    auto made = new_document_view(translate("Contact Sheet"), int32_t(g->width), int32_t(g->height),
                                  {1.f, 1.f, 1.f, 1.f}, 300.f);
    if (const auto* failed = std::get_if<std::string>(&made)) return app.queue_message(*failed);
    DocView view = std::move(std::get<DocView>(made));
    // A session of another type gives null here; the loop's condition tests it, and the sheet then
    // gets no pictures.
    auto* core = dynamic_cast<CoreDocumentSession*>(view.session.get());
    // The lowest 24 px of each cell are kept for the caption. contact_sheet_geometry gives no cell
    // under 33 px high, so at least 9 px remain and the unsigned subtraction cannot wrap.
    const uint32_t cw = g->cell_width, ch = g->cell_height, picture_height = ch - 24;
    // Images beyond the last cell are left out: 35 images on a 5 × 6 sheet show the first 30.
    // Widening before the product keeps it from overflowing 32 bits.
    const size_t count = std::min<size_t>(images.size(), size_t(g->columns) * g->rows);
    for (size_t i = 0; core && i < count; ++i) {
        // Cells fill row by row: with 5 columns, image 7 (counted from 0) lands in column 2 of row
        // 1.
        const uint32_t col = uint32_t(i % g->columns), row = uint32_t(i / g->columns);
        Result<ThumbnailImage> thumb = load_file_thumbnail(images[i], std::max(cw, picture_height));
        if (!thumb.ok() || thumb->width == 0 || thumb->height == 0) continue;  // the cell stays empty
        // The limit of 1 keeps small pictures from being enlarged. Sizes below are cut down to
        // whole pixels but never under 1, so a very thin picture still has a side to draw.
        const float k = std::min({float(cw) / float(thumb->width), float(picture_height) / float(thumb->height), 1.f});
        const uint32_t w = std::max<uint32_t>(1, uint32_t(float(thumb->width) * k));
        const uint32_t h = std::max<uint32_t>(1, uint32_t(float(thumb->height) * k));
        // Centred across the cell and resting on the bottom of the picture area, just above the
        // caption. In the first 472 × 561 cell a 400 × 300 picture gets x = 36 + 20 = 56 and y =
        // 537 - 300 + 20 = 257.
        const int32_t x = int32_t(col * (cw + 20) + (cw - w) / 2 + 20);
        const int32_t y = int32_t(row * (ch + 20) + picture_height - h + 20);
        Result<LayerId> added = add_resampled_layer_from_rgba8(core->session(), images[i].stem().string(), x, y,
                                                               thumb->width, thumb->height, thumb->rgba, w, h);
        // Unlike an unreadable image, a layer that cannot be added ends the filling; the sheet
        // still opens with what it has so far.
        if (!added.ok()) {
            app.queue_message(added.error().user_message());
            break;
        }
        // The anchor is the cell's middle, 7 px above its bottom edge: x = 256 and y = 574 in that
        // same first cell.
        add_caption(core->session(), images[i].filename().string(), int32_t(col * (cw + 20) + cw / 2 + 20),
                    int32_t(row * (ch + 20) + (ch - 7) + 20));
    }
    view.session->set_changed(false);  // a new sheet opens without the unsaved mark
    app.add_document(std::move(view));
}

}  // namespace

std::vector<std::filesystem::path> list_automation_images(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // Errors go into ec and do not throw. A failed open or advance ends the walk with what was
    // found so far, while a failed type check skips only its entry, because increment sets ec
    // anew.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = p.extension().string();  // ".." and ".name" have none
        // A name ending in a dot has the extension ".", with nothing after it to compare.
        if (ext.size() < 2) continue;
        if (std::find(kImageExtensions.begin(), kImageExtensions.end(), ascii_lower(ext.substr(1))) != kImageExtensions.end())
            out.push_back(p);
    }
    // Directory order is unspecified, so sorting fixes the order of the sheet's cells. The
    // comparison is textual: "10.png" comes before "2.png".
    std::sort(out.begin(), out.end());
    return out;
}

std::pair<int32_t, int32_t> fitted_image_size(int32_t width, int32_t height, int32_t box_width, int32_t box_height) {
    const float sw = float(box_width) / float(width), sh = float(box_height) / float(height);
    // A scale is NaN when the box side and the image side are both 0; the other side then decides.
    // For 4000 × 3000 in a 1920 box the scales are 0.48 and 0.64, and the smaller gives 1920 ×
    // 1440.
    const float s = std::isnan(sw) ? sh : std::isnan(sh) ? sw : std::min(sw, sh);
    // Written as a negation so that NaN on both sides also returns the size unchanged.
    if (!(s < 1.f)) return {width, height};
    return {int32_t(std::lround(s * float(width))), int32_t(std::lround(s * float(height)))};
}

std::optional<ContactSheetGeometry> contact_sheet_geometry(const AutomationFields& f) {
    ContactSheetGeometry g;
    // Small and negative sides become 64 before the cast, which would turn a negative one into a
    // huge unsigned number.
    g.width = f.sheet_width < 65 ? 64u : uint32_t(f.sheet_width);
    g.height = f.sheet_height < 65 ? 64u : uint32_t(f.sheet_height);
    g.columns = uint32_t(std::max(f.columns, 1));
    g.rows = uint32_t(std::max(f.rows, 1));
    // A row of n cells has n + 1 gaps of 20 px. For 2480 px and 5 columns that is 120, leaving
    // 2360 / 5 = 472 each; any remainder stays as extra margin at the far edge. The division needs
    // n of at least 1, which the lines above ensure.
    const auto room = [](uint32_t side, uint32_t n) {
        const uint64_t used = 20ull * n + 20;
        return side > used ? uint32_t((side - used) / n) : 0u;
    };
    g.cell_width = room(g.width, g.columns);
    g.cell_height = room(g.height, g.rows);
    // The least height is the caption's 24 px plus 9 px of picture; make_contact_sheet relies on
    // it when it subtracts the 24.
    if (g.cell_width < 9 || g.cell_height < 33) return std::nullopt;
    return g;
}

void run_automation(App& app, const AutomationFields& fields) {
    switch (fields.kind) {
        case AutomationKind::Batch:
        case AutomationKind::ImageProcessor: over_two_folders(app, fields); return;
        case AutomationKind::ContactSheet:
            choose_path(app, platform::FileDialogKind::SourceFolder, "Source", "",
                        [fields](App& a, const std::string& source) { make_contact_sheet(a, fields, source); });
            return;
        case AutomationKind::Photomerge: return;  // its paths come with its dialog
    }
}

void run_photomerge(App& app, const std::vector<std::string>& paths, bool blend) {
    std::vector<Document> opened;
    for (const std::string& path : paths) {
        Result<Document> doc = load_document_model(path);
        // One photo that cannot be opened ends the whole merge before any document is added.
        if (!doc.ok()) return app.queue_message(doc.error().user_message());
        opened.push_back(std::move(doc.value()));
    }
    // The pointers are taken only once opened has stopped growing, since push_back may move its
    // documents and leave earlier pointers dangling.
    std::vector<const Document*> parts;
    for (const Document& d : opened) parts.push_back(&d);
    Result<Document> merged = merge_documents_with_masks(parts, blend);
    if (!merged.ok()) return app.queue_message(merged.error().user_message());
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(merged.value())), std::nullopt));
}

}  // namespace orvane
