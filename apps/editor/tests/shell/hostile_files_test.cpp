// Windowless runs against hostile files and conditions: a pipe named as a document,
// packages that claim far more memory than they hold, exports that run out of memory,
// two runs exporting to one file at once, and saves over files with their own mode,
// link or a name at the length limit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <thread>

#include "base/json/json_record.h"
#include "base/memory_limits.h"
#include "base/json/json_value.h"
#include "claim_files.h"
#include "fifo_watchdog.h"
#include "fresh_run.h"
#include "hostile_packages.h"
#include "io/flat/image_decode.h"
#include "support/test_support.h"
#include "temp_folder.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// What one run leaves behind. The state is the JSON it printed, or a default value if the output
// did not parse, which is why the readers below check the kind before they look up a key.
struct EditorRun {
    test::ProgramRun run;
    JsonValue state;
};

// A snapshot run with the given arguments, environment and words before the program.
EditorRun windowless(const fs::path& dir, std::vector<std::string> args, std::vector<std::string> env = {},
               const std::string& prefix = "") {
    // Atomic because the race test calls this from two threads. Each call gets its own number, so
    // two runs in one folder do not write the same snapshot.
    static std::atomic<int> counter{0};
    args.insert(args.end(), {"--lang", "en", "--snapshot", (dir / ("shot" + std::to_string(counter++) + ".png")).string()});
    // Keeps these two variables of the surrounding environment out of the run, so that a
    // developer's own settings cannot change the result.
    env.insert(env.end(), {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"});
    EditorRun r;
    r.run = test::run_program(env, args, prefix);
    if (auto tree = parse_json<JsonValue>(r.run.out); tree) r.state = *tree;
    return r;
}

// A state without alerts reads the same as one with an empty list. An empty result therefore does
// not prove that the run printed a state, and the save test also checks the status text.
std::vector<std::string> alerts_of(const JsonValue& state) {
    std::vector<std::string> out;
    const JsonValue* a = state.kind() == JsonValue::Kind::Object ? state.find("alerts") : nullptr;
    if (a && a->kind() == JsonValue::Kind::Array)
        for (const JsonValue& v : a->as_array()) out.push_back(v.as_string());
    return out;
}

// A missing or non-numeric value gives UINT64_MAX and not 0, so a test that expects zero documents
// fails when the run printed no state.
uint64_t number_of(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    return v && v->kind() == JsonValue::Kind::Number ? v->as_number().u : UINT64_MAX;
}

// The placeholder takes the same role for text: it differs from the names and messages the tests
// expect.
std::string text_of(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    return v && v->kind() == JsonValue::Kind::String ? v->as_string() : "<missing>";
}

// The string is built from a range and not from a C string, so zero bytes in the packages are
// kept.
void write_file(const fs::path& p, std::span<const uint8_t> bytes) {
    test::write_text(p, std::string(bytes.begin(), bytes.end()));
}

// A 30000 × 30000 document with one empty layer: a few hundred bytes on disk.
fs::path huge_empty_document(const fs::path& dir) {
    // The empty tile list keeps the file small while the size stays real: at four bytes a pixel,
    // the flattened picture would take 3.6 billion bytes.
    const std::string manifest = R"({"format":"orvane","version":1,"name":"huge","width":30000,"height":30000,)"
                                 R"("next_id":2,"layers":[{"id":1,"name":"L","visible":true,"locked":false,)"
                                 R"("opacity":1,"blend_mode":"normal","kind":"raster","tiles":[]}]})";
    std::vector<uint8_t> bytes;
    ZipMemorySink sink(bytes);
    ZipWriter zip(sink);
    EXPECT_TRUE(zip.add_member("manifest.json",
                               std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(manifest.data()),
                                                        manifest.size()),
                               ZipMethod::Deflate)
                    .ok());
    // The archive's central directory comes last, so the bytes are a complete package only after
    // this call and must not be written out before it.
    EXPECT_TRUE(zip.finish().ok());
    const fs::path p = dir / "huge.orvane";
    write_file(p, bytes);
    return p;
}

// Gives an empty path when ImageMagick fails. Callers must assert that it is not empty before they
// use it.
fs::path small_png(const fs::path& dir, const std::string& name, const std::string& colour) {
    const fs::path p = dir / name;
    if (test::run_tool({"convert", "-size", "64x48", "xc:" + colour, "-depth", "8", "PNG24:" + p.string()}).exit_code != 0)
        return {};
    return p;
}

// The largest resident size of every child this process has waited for: the tests that
// read it run in a fresh run of this program, so only their own children count.
long peak_child_rss_kib() {
    // Linux gives ru_maxrss in KiB. It is a high-water mark that never falls, so one reading after
    // the last run covers all the runs before it.
    struct rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

TEST(HostileFiles, APipeNamedAsADocumentFailsAtOnceWithAMessage) {
    auto dir = test::scratch_folder("pipe");
    // Opening a pipe for reading blocks until something opens it for writing, so a run that tried
    // would hang. The watchdog covers both names, and rescued() tells whether it had to step in.
    test::FifoWatchdog watchdog({dir / "pipe.png", dir / "pipe.orvane"});
    for (const char* name : {"pipe.png", "pipe.orvane"}) {
        EditorRun r = windowless(dir, {(dir / name).string()});
        EXPECT_FALSE(watchdog.rescued()) << name << " was waited on";
        // A document that cannot be opened is reported as an alert in the state and does not make
        // the run fail.
        EXPECT_EQ(r.run.exit_code, 0) << r.run.err;
        // Both names give the same text, so the refusal does not depend on which format the
        // extension suggests.
        EXPECT_EQ(alerts_of(r.state),
                  std::vector<std::string>{(dir / name).string() +
                                           "\nThe file could not be read or written: not a regular file (a pipe, "
                                           "device or socket cannot be opened)"})
            << r.run.out;
        EXPECT_EQ(number_of(r.state, "documents"), 0u);
    }
    fs::remove_all(dir);
}

TEST(HostileFiles, PackagesThatClaimFarMoreThanTheyHoldFailFastWithinLittleMemory) {
    // The outer run only starts the fresh one and returns; the body below runs there. Without
    // this, children of earlier tests, ImageMagick among them, would count towards the peak read
    // at the end.
    if (!test::in_fresh_run()) {
        test::expect_passes_in_fresh_run();
        return;
    }
    auto dir = test::scratch_folder("amplify");
    write_file(dir / "amplifying.orvane", test::amplifying_package(13924));
    write_file(dir / "honest.orvane", test::honest_large_package(13924));
    // Both packages must be judged on what they claim, so the amplifying one has to stay under 1
    // MiB on disk.
    ASSERT_LT(fs::file_size(dir / "amplifying.orvane"), 1u << 20);
    // 4 GiB of address space: the open may claim half of it, far below the 13.6 GiB asked.
    const std::string limit = "prlimit --as=" + std::to_string(uint64_t(4) << 30);
    // The limit goes in as the words before the program, so it binds the editor and not this test
    // process.
    EditorRun amplifying = windowless(dir, {(dir / "amplifying.orvane").string()}, {}, limit);
    EditorRun honest = windowless(dir, {(dir / "honest.orvane").string()}, {}, limit);
    EXPECT_EQ(amplifying.run.exit_code, 0) << amplifying.run.err;
    // The two packages fail for different reasons. This one is refused because a member's name
    // disagrees with its local header; the honest one has no such fault and is refused for its
    // total size, 13.6 GiB against half of the 4 GiB limit.
    EXPECT_EQ(alerts_of(amplifying.state),
              std::vector<std::string>{(dir / "amplifying.orvane").string() +
                                       "\nThe document file is damaged: member name differs from its local header: "
                                       "tiles/1/0_1"});
    EXPECT_EQ(honest.run.exit_code, 0) << honest.run.err;
    EXPECT_EQ(alerts_of(honest.state),
              std::vector<std::string>{(dir / "honest.orvane").string() +
                                       "\nNot enough memory to open this document: its contents need 13.6 GiB, and "
                                       "at most 2.0 GiB may be used for them"});
    // The figure is in KiB, so the bound is 200 MiB. It holds for the larger of the two runs, not
    // for their sum.
    EXPECT_LT(peak_child_rss_kib(), 200 * 1024);
    fs::remove_all(dir);
}

// Files whose claims outrun their bytes, with 20 GiB of address space: each is refused,
// or opens without the damaged part, within little memory, and the message names the
// claim and the file's size.
TEST(HostileFiles, FilesWhoseClaimsOutrunTheirBytesAreRefusedWithinLittleMemory) {
    if (!test::in_fresh_run()) {
        test::expect_passes_in_fresh_run();
        return;
    }
    auto dir = test::scratch_folder("claims");
    // Far more than the largest claim below, 2.0 GiB, so the address space does not stop these
    // files. The refusal has to come from weighing the claim against the file, and the peak at the
    // end shows whether memory was used first.
    const std::string limit = "prlimit --as=" + std::to_string(uint64_t(20) << 30);
    const fs::path damaged = dir / "damaged.psd", tall = dir / "tall.psd", tall_psb = dir / "tall.psb",
                   png = dir / "text.png", webp = dir / "claim.webp";
    // Kept in a variable because the expected message quotes the file's size.
    const std::vector<uint8_t> damaged_bytes = test::damaged_record_psd();
    write_file(damaged, damaged_bytes);
    // The same tall picture in both versions of the format. Its height of 262174 is over the 30000
    // limit of a PSD but within the 300000 of a PSB, so the first is refused by its header and the
    // second gets as far as its pixel data.
    write_file(tall, test::tall_short_psd(false));
    write_file(tall_psb, test::tall_short_psd(true));
    write_file(png, test::text_claim_png());
    write_file(webp, test::lossless_claim_webp());
    const std::string read_fails = "\nThe file could not be read: ";
    // One file and its outcome: documents is 0 when the file is refused and 1 when it opens
    // without the damaged part; alert is text that one of the alerts must contain.
    struct Case {
        fs::path file;
        uint64_t documents;
        std::string alert;
    };
    // The claimed sizes follow from the headers. For the tall PSB, 40 x 262174 pixels at three
    // bytes each are 31,460,880 bytes, or 30.0 MiB, against a file of 198 bytes.
    const std::vector<Case> cases = {
        {damaged, 1,
         "layer masks were not imported (invalid file format: PSD: the layer 'x' claims 976.6 MiB of channel data; "
         "the file holds " + byte_size_text(damaged_bytes.size()) + ")"},
        {tall, 0,
         tall.string() + read_fails +
             "PSD: the header claims 40 x 262174 px; a PSD file (version 1) holds at most 30000 px a side"},
        {tall_psb, 1,
         "layer masks were not imported (invalid file format: PSD: the merged image claims 30.0 MiB of pixel data; "
         "the file holds 198 bytes)"},
        {png, 0, png.string() + "\nThe image could not be read: PNG: the chunk 'tEXt' claims 2.0 GiB; the file holds 76 bytes"},
        {webp, 0,
         webp.string() +
             "\nThe image could not be read: WebP: the file claims 10486 x 10486 pixels; its 62 bytes of image data do "
             "not hold them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        EditorRun r = windowless(dir, {c.file.string()}, {}, limit);
        EXPECT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(number_of(r.state, "documents"), c.documents) << r.run.out;
        // An opened file's warnings come as the lines of one alert.
        const std::vector<std::string> alerts = alerts_of(r.state);
        // Looks for part of an alert and not a whole one, because other warnings about the same
        // file may stand beside the expected line.
        EXPECT_TRUE(std::any_of(alerts.begin(), alerts.end(),
                                [&](const std::string& a) { return a.find(c.alert) != std::string::npos; }))
            << r.run.out;
    }
    EXPECT_LT(peak_child_rss_kib(), 200 * 1024);
    fs::remove_all(dir);
}

TEST(HostileFiles, AnExportThatRunsOutOfMemoryFailsAndEveryDocumentStaysOpen) {
    auto dir = test::scratch_folder("oom");
    const fs::path huge = huge_empty_document(dir);
    const fs::path small = small_png(dir, "small.png", "red");
    ASSERT_FALSE(small.empty()) << "ImageMagick did not make the fixture";
    // Enough to open both documents, as the huge one has no tiles, but less than its 900 million
    // pixels need once they are written out.
    const std::string limit = "prlimit --as=" + std::to_string(uint64_t(2) << 30);
    // The last file opened is the active one. The snapshot's own export: its error, exit
    // status 1, the snapshot all the same.
    EditorRun exported = windowless(dir, {small.string(), huge.string(), "--export", (dir / "out.tif").string()}, {}, limit);
    EXPECT_EQ(exported.run.exit_code, 1) << exported.run.err;
    // Compares the whole error output, so any further message from the run would fail the test
    // too.
    EXPECT_EQ(exported.run.err, "export: Not enough memory to read or write the file\n");
    EXPECT_EQ(number_of(exported.state, "documents"), 2u) << exported.run.out;
    EXPECT_EQ(text_of(exported.state, "document"), "huge");
    EXPECT_EQ(number_of(exported.state, "width"), 30000u);
    // A failed export must not leave a partial file under the target's name.
    EXPECT_FALSE(fs::exists(dir / "out.tif"));
    // A save on the file worker: its message, the documents untouched.
    EditorRun saved = windowless(dir, {small.string(), huge.string(), "--then-action", "file.save_as"},
                           {"ORVANE_SAVE_PATH=" + (dir / "copy.png").string()}, limit);
    // Unlike the failed --export above, a failed save leaves the exit status at 0 and is reported
    // only as an alert.
    EXPECT_EQ(saved.run.exit_code, 0) << saved.run.err;
    EXPECT_EQ(alerts_of(saved.state), std::vector<std::string>{"Not enough memory to read or write the file"});
    EXPECT_EQ(number_of(saved.state, "documents"), 2u);
    EXPECT_EQ(text_of(saved.state, "document"), "huge");
    EXPECT_FALSE(fs::exists(dir / "copy.png"));
    // Checks for leftovers of both failures, since the export and the save wrote to the same
    // folder.
    EXPECT_TRUE(test::hidden_temporary_files(dir).empty());
    fs::remove_all(dir);
}

TEST(HostileFiles, TwoRunsExportingToOneFileAtOnceBothTellTheTruth) {
    auto dir = test::scratch_folder("race");
    const fs::path red = small_png(dir, "red.png", "red");
    const fs::path blue = small_png(dir, "blue.png", "blue");
    ASSERT_FALSE(red.empty() || blue.empty()) << "ImageMagick did not make the fixtures";
    const fs::path target = dir / "shared.png";
    // Nothing forces the two processes to overlap, so one round could pass without any contest for
    // the file.
    for (int round = 0; round < 3; ++round) {
        // Puts back a file that is not an image. If neither run replaced it, the decoding below
        // would fail.
        test::write_text(target, "old");
        EditorRun a, b;
        // Each thread writes only its own result, and both are joined before either is read, so no
        // lock is needed.
        std::thread ta([&] { a = windowless(dir, {red.string(), "--export", target.string()}); });
        std::thread tb([&] { b = windowless(dir, {blue.string(), "--export", target.string()}); });
        ta.join();
        tb.join();
        EXPECT_EQ(a.run.exit_code, 0) << a.run.err;
        EXPECT_EQ(b.run.exit_code, 0) << b.run.err;
        EXPECT_TRUE(a.run.err.empty() && b.run.err.empty()) << a.run.err << b.run.err;
        auto img = decode_image_file(target);
        ASSERT_TRUE(img.ok()) << round;
        // Must hold before the indexing below: with three bytes a pixel, u8[0] is the first
        // pixel's red and u8[2] its blue.
        ASSERT_EQ(img->layout, PixelLayout::Rgb8);
        // Either run may finish last, so both colours are accepted. What is not accepted is a file
        // that fails to decode or starts with some other colour.
        const bool is_red = img->u8[0] == 255 && img->u8[2] == 0, is_blue = img->u8[0] == 0 && img->u8[2] == 255;
        EXPECT_TRUE(is_red || is_blue) << round;
        EXPECT_TRUE(test::hidden_temporary_files(dir).empty()) << round;
    }
    fs::remove_all(dir);
}

TEST(HostileFiles, ASaveKeepsTheModeTheLinkAndANameAtTheLengthLimit) {
    auto dir = test::scratch_folder("keep");
    const fs::path png = small_png(dir, "in.png", "green");
    ASSERT_FALSE(png.empty()) << "ImageMagick did not make the fixture";
    fs::create_directories(dir / "real");
    const fs::path private_file = dir / "private.orvane";
    test::write_text(private_file, "old");
    // The mode is set on the file that is about to be replaced. A save that put a newly created
    // file in its place without copying the mode would fail the check below.
    ASSERT_EQ(::chmod(private_file.c_str(), 0600), 0);
    test::write_text(dir / "real" / "linked.orvane", "old");
    // A relative link is resolved from the folder that holds it, so this one leads to
    // real/linked.orvane inside the scratch folder.
    fs::create_symlink("real/linked.orvane", dir / "link.orvane");
    // 248 letters and the 7 characters of ".orvane" make 255, the usual limit for one name on
    // Linux. A temporary file named by adding to the target's name would be too long to create.
    const fs::path longest = dir / (std::string(255 - 7, 'n') + ".orvane");
    for (const fs::path& target : {private_file, dir / "link.orvane", longest}) {
        // The variable gives file.save_as its target, so the run needs no file dialog.
        EditorRun r = windowless(dir, {png.string(), "--then-action", "file.save_as"}, {"ORVANE_SAVE_PATH=" + target.string()});
        EXPECT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_TRUE(alerts_of(r.state).empty()) << target << ": " << r.run.out;
        // The status names the path as it was given: for the link, the link itself and not the
        // file it leads to.
        EXPECT_EQ(text_of(r.state, "status"), "Saved " + target.string());
    }
    struct stat st {};
    ASSERT_EQ(::stat(private_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // This and the next check belong together: the link must still be a link, and the new contents
    // must have reached the file behind it.
    EXPECT_TRUE(fs::is_symlink(dir / "link.orvane"));
    EXPECT_NE(test::read_text(dir / "real" / "linked.orvane"), "old");
    EXPECT_TRUE(fs::exists(longest));
    EXPECT_TRUE(test::hidden_temporary_files(dir).empty());
    // Saving through the link may place its temporary file beside the real one, so that folder is
    // searched as well.
    EXPECT_TRUE(test::hidden_temporary_files(dir / "real").empty());
    // Each saved file opens again.
    for (const fs::path& saved : {private_file, dir / "link.orvane", longest}) {
        // Opens the link by its own path, which also shows that it still leads to a readable
        // document.
        EditorRun r = windowless(dir, {saved.string()});
        EXPECT_EQ(number_of(r.state, "documents"), 1u) << saved << ": " << r.run.out;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orvane
