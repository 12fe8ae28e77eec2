// orvane-core: runs a JSON script of steps on one editing session and prints its state
// (see README.md). A test program, not a product feature.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/file_bytes.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/parallel.h"
#include "commands/core_startup.h"
#include "composite/compositor.h"
#include "driver/driver_calls.h"
#include "driver/faulty_raw_developer.h"
#include "driver/npy_file.h"
#include "io/native/native_package.h"
#include "io/raw/raw_develop_child.h"
#include "model/document_open.h"
#include "model/edit_session.h"
#include "selection/mask_reads.h"

namespace orvane::driver {
namespace {

// The parsed command line. After parse_args succeeds, script is not empty and at most one of input
// and new_size is set.
struct Options {
    std::optional<std::string> input;
    std::optional<std::pair<uint32_t, uint32_t>> new_size;
    std::optional<size_t> threads;
    std::string script;
    std::optional<std::string> save;
    std::optional<std::string> dump;
};

// Returns 2 for a bad command line, which a caller can tell from the 1 that run returns when the
// work itself fails. The text goes to stderr so that stdout carries nothing but the JSON result.
int usage(const std::string& why) {
    std::fprintf(stderr,
                 "orvane-core: %s\nusage: orvane-core [IN.png|IN.orvane|--new WxH] [--threads N] --script steps.json "
                 "[--save OUT.orvane] [--dump DIR]\n",
                 why.c_str());
    return 2;
}

// Returns nothing and fills why when the arguments are wrong. The caller must pass why in empty,
// because the last check takes any text in it for a failure.
std::optional<Options> parse_args(int argc, char** argv, std::string& why) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i forward past the value, so the loop does not look at it again as an argument.
        // The value may itself start with a dash: "--save --dump" saves to a file named "--dump".
        auto next = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (a == "--new" || a == "--threads" || a == "--script" || a == "--save" || a == "--dump") {
            const auto v = next();
            if (!v) {
                why = a + " needs a value";
                return std::nullopt;
            }
            if (a == "--new") {
                unsigned w = 0, h = 0;
                // Both numbers must be read and neither may be zero: "640x480" gives 640 and 480,
                // while "640" stops after one number and is turned down.
                if (std::sscanf(v->c_str(), "%ux%u", &w, &h) != 2 || w == 0 || h == 0) {
                    why = "--new takes WxH";
                    return std::nullopt;
                }
                o.new_size = std::pair{uint32_t(w), uint32_t(h)};
            } else if (a == "--threads") {
                // strtol gives 0 for text without leading digits, and the lower limit turns that
                // into 1, so "0", "-4" and "abc" each ask for one thread.
                o.threads = size_t(std::max(1L, std::strtol(v->c_str(), nullptr, 10)));
            } else if (a == "--script") {
                o.script = *v;
            } else if (a == "--save") {
                o.save = *v;
            } else {
                o.dump = *v;
            }
        } else if (!a.empty() && a[0] != '-' && !o.input) {
            // Only the first bare argument is the input file; a second one falls through to the
            // unknown argument error.
            o.input = a;
        } else {
            why = "unknown argument " + a;
            return std::nullopt;
        }
    }
    // These checks wait until the loop is done so that the arguments can come in any order. If
    // both fail, the second message replaces the first.
    if (o.script.empty()) why = "--script is required";
    if (o.input && o.new_size) why = "give a file or --new, not both";
    if (!why.empty()) return std::nullopt;
    return o;
}

Result<Document> initial_document(const Options& o) {
    if (o.input) return open_document_by_extension(*o.input);
    Document doc;
    // "--new 640x480" gives a canvas of that size; with neither a file nor a size it is 64 by 64.
    const auto [w, h] = o.new_size.value_or(std::pair{uint32_t(64), uint32_t(64)});
    doc.width = w;
    doc.height = h;
    Layer layer = doc.new_raster_layer("Layer 1");
    ORVANE_TRY(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)));
    return doc;
}

// Takes either a bare list of steps or an object that holds the list under "steps". An object
// without that key stays an object and is refused by the list check at the end. The call to finish
// also makes the script fail if the reader is not content after the first value.
Result<std::vector<JsonValue>> read_steps(const std::string& path) {
    auto bytes = read_whole_file(path);
    ORVANE_TRY(bytes);
    const std::string text(bytes->begin(), bytes->end());
    JsonTextIn in(text);
    JsonValue root;
    if (!in.read_value(root) || !in.finish()) return CoreError::message("the script is not JSON: " + in.error().text());
    if (root.kind() == JsonValue::Kind::Object)
        if (const JsonValue* steps = root.find("steps")) root = *steps;
    if (root.kind() != JsonValue::Kind::Array) return CoreError::message("the script must be a list of steps");
    return root.as_array();
}

// Writes the position and then the size, not the far corner.
void write_rect(JsonWriter& w, const Rect& r) {
    w.begin_array();
    w.i64(r.x), w.i64(r.y), w.i64(r.width), w.i64(r.height);
    w.end_array();
}

// Writes keys and values into an object the caller has already begun, and leaves it open so that
// the caller can add more keys.
void write_state(JsonWriter& w, const EditSession& s) {
    w.key("size");
    w.begin_array();
    w.u64(s.document.width), w.u64(s.document.height);
    w.end_array();
    w.key("layers");
    w.begin_array();
    for (const LayerAtDepth& l : s.document.collect_layers()) {
        w.begin_object();
        w.key("id"), w.u64(l.layer->id.value);
        w.key("name"), w.string(l.layer->props.name);
        w.key("kind"), w.string(l.layer->is_group() ? "group" : "raster");
        w.key("depth"), w.u64(l.depth);
        w.key("visible"), w.boolean(l.layer->props.visible);
        w.key("locked"), w.boolean(l.layer->props.locked);
        w.key("opacity"), w.f32(l.layer->props.opacity);
        w.end_object();
    }
    w.end_array();
    w.key("active");
    if (s.active_layer)
        w.u64(s.active_layer->value);
    else
        w.null();
    // One loop serves both histories, so "undo" and "redo" have the same form: step names in the
    // order of the session's own lists.
    for (const auto& [key, list] : {std::pair{"undo", &s.history.undo_list()}, std::pair{"redo", &s.history.redo_list()}}) {
        w.key(key);
        w.begin_array();
        for (const UndoEntry& e : *list) w.string(e.step->name());
        w.end_array();
    }
    w.key("selection");
    const Rect doc{0, 0, int32_t(s.document.width), int32_t(s.document.height)};
    // Three outcomes are kept apart below: null when there is no selection, the box of the nonzero
    // mask values on the canvas, and a default rectangle when a selection exists but has no such
    // values there.
    const std::optional<Rect> bounds =
        s.document.selection ? mask_nonzero_bounds(*s.document.selection, doc) : std::nullopt;
    if (!s.document.selection)
        w.null();
    else if (bounds)
        write_rect(w, *bounds);
    else
        write_rect(w, Rect{});
}

// Writes active.npy and composite.npy, and selection.npy when there is a selection, with rows
// first: height, width, then four channels for colour. An error from creating the folder is not
// reported here; it shows up when the first array cannot be written.
Status dump(const EditSession& s, const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const Rect doc{0, 0, int32_t(s.document.width), int32_t(s.document.height)};
    const size_t w = size_t(doc.width), h = size_t(doc.height);
    const std::vector<size_t> rgba_shape{h, w, 4}, plane_shape{h, w};
    // Starts as zeros, and stays so if there is no active layer or its tiles cannot be had.
    // active.npy is therefore written in either case, with the same shape.
    std::vector<float> rgba(w * h * 4, 0.f);
    const TileMap* active = nullptr;
    if (s.active_layer)
        if (auto tiles = s.document.layer_tiles(*s.active_layer); tiles.ok()) active = *tiles;
    if (active)
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x) {
                const Rgba p = active->read_pixel(int32_t(x), int32_t(y));
                // Pixels lie row by row with four floats each: on a canvas 10 wide, pixel (3, 2)
                // starts at (2 * 10 + 3) * 4 = 92.
                float* o = rgba.data() + (y * w + x) * 4;
                o[0] = p.r, o[1] = p.g, o[2] = p.b, o[3] = p.a;
            }
    ORVANE_TRY(write_npy_f32(dir / "active.npy", rgba_shape, rgba));
    // The same buffer is filled again for the composite, which is possible only because active.npy
    // has been written by now. It has room for exactly one canvas of pixels.
    const DenseBuffer flat = composite_visible_layers(s.document, doc);
    for (size_t i = 0; i < flat.pixels.size(); ++i) {
        const Rgba& p = flat.pixels[i];
        rgba[i * 4] = p.r, rgba[i * 4 + 1] = p.g, rgba[i * 4 + 2] = p.b, rgba[i * 4 + 3] = p.a;
    }
    ORVANE_TRY(write_npy_f32(dir / "composite.npy", rgba_shape, rgba));
    // A file left by an earlier run into the same folder would look like a selection of this one,
    // so it goes first and its absence then means that nothing is selected.
    std::filesystem::remove(dir / "selection.npy", ec);
    if (s.document.selection)
        ORVANE_TRY(write_npy_f32(dir / "selection.npy", plane_shape, mask_read_rect(*s.document.selection, doc)));
    return {};
}

// Sets up the core, loads the document and the script, runs the steps in order and prints one JSON
// object. Loading errors end the run with 1 before any step; a step that fails is only recorded,
// and the steps after it still run.
int run(const Options& o) {
    // Declared first so that it is destroyed last: the chosen pool size holds for loading, the
    // steps, saving and the dump.
    std::optional<ScopedPoolSize> pool;
    if (o.threads) pool.emplace(*o.threads);
    start_core(CoreServices{});
    auto doc = initial_document(o);
    if (!doc.ok()) {
        std::fprintf(stderr, "orvane-core: %s\n", doc.error().fmt().c_str());
        return 1;
    }
    auto steps = read_steps(o.script);
    if (!steps.ok()) {
        std::fprintf(stderr, "orvane-core: %s\n", steps.error().fmt().c_str());
        return 1;
    }
    EditSession session(std::move(*doc));
    JsonWriter w;
    w.begin_object();
    std::vector<JsonValue> results, outputs;
    for (size_t i = 0; i < steps->size(); ++i) {
        const JsonValue& step = (*steps)[i];
        // A step that is not an object, or has no "call", still goes to run_call with a null name
        // in the report, so "steps" keeps one entry per script step.
        const JsonValue* call = step.kind() == JsonValue::Kind::Object ? step.find("call") : nullptr;
        const JsonValue name = call ? *call : JsonValue();
        // These two entries are always present, so a size above 2 further down means the call
        // added something of its own. That test does not look at the status, so output written
        // before a failure is reported too.
        JsonValue::Object out{{"step", JsonValue::number(JsonNumber::from_u64(i))}, {"call", name}};
        const Status st = run_call(session, step, out);
        JsonValue::Object result{{"call", name}};
        if (st.ok())
            result.emplace_back("ok", JsonValue::boolean(true));
        else
            result.emplace_back("error", JsonValue::string(st.error().fmt()));
        results.push_back(JsonValue::object(std::move(result)));
        if (out.size() > 2) outputs.push_back(JsonValue::object(std::move(out)));
    }
    write_state(w, session);
    w.key("steps"), w.value(JsonValue::array(std::move(results)));
    w.key("outputs"), w.value(JsonValue::array(std::move(outputs)));
    if (o.save) {
        // A failed save puts its message under "saved" and does not change the exit code.
        const Status saved = save_native_document(session.document, *o.save);
        w.key("saved"), saved.ok() ? w.boolean(true) : w.string(saved.error().fmt());
    }
    w.end_object();
    auto text = std::move(w).finish();
    if (!text.ok()) {
        std::fprintf(stderr, "orvane-core: %s\n", text.error().fmt().c_str());
        return 1;
    }
    // Printed before the dump, so a dump that fails still leaves the whole result on stdout and is
    // told apart by the exit code 1.
    std::fputs(text->c_str(), stdout);
    std::fputc('\n', stdout);
    if (o.dump) {
        const Status d = dump(session, *o.dump);
        if (!d.ok()) {
            std::fprintf(stderr, "orvane-core: %s\n", d.error().fmt().c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace
}  // namespace orvane::driver

// Both developer checks come before parse_args, which refuses any option outside its own list.
int main(int argc, char** argv) {
    // The driver also stands in as the developing process of camera raw files, the
    // real one and the faulty ones the tests start.
    orvane::develop_raw_when_asked(argc, argv);
    orvane::driver::fault_as_raw_developer_when_asked(argc, argv);
    std::string why;
    const auto options = orvane::driver::parse_args(argc, argv, why);
    if (!options) return orvane::driver::usage(why);
    return orvane::driver::run(*options);
}
