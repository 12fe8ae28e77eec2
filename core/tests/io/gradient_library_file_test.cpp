// The gradient library's store "gradients.json": loading, saving and what a broken
// file leaves behind.
#include "io/gradient_library_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/gradient_library.h"
#include "model/gradient_record.h"
#include "support/file_bytes.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

// The library is process-wide: every test leaves the built-in set behind.
struct GradientLibraryFile : ::testing::Test {
    // Moves gradients between JSON text in a temporary folder and the process-wide library, and
    // judges the result by snapshots, counts and the file's text. The reset before each test gives
    // a known start of 52 built-in gradients, which the expected counts rely on. Loading replaces
    // the whole library or, on an error, leaves it alone; saving writes out whatever the library
    // holds at that moment.
    void SetUp() override { reset_gradient_library(); }
    void TearDown() override { reset_gradient_library(); }
};

// A has one stop and no group key, B writes its colour stops as arrays in the order pos, mid,
// kind, color, and C has no stops and a smoothness above 1.
const char* kThree = R"([
  {"name": "A", "stops": [{"pos": 0, "mid": 0.5, "kind": 0, "color": [1, 0, 0]}], "alpha_stops": [], "smoothness": 0.05},
  {"name": "B", "group": "G", "stops": [[0, 0.5, 1, [0, 0, 0]], [1, 0.5, 2, [0, 0, 0]]],
   "alpha_stops": [{"pos": 0, "mid": 0.5, "alpha": 1}], "smoothness": 1},
  {"name": "C", "group": "", "stops": [], "alpha_stops": [], "smoothness": 3}
])";

TEST_F(GradientLibraryFile, LoadingReplacesTheLibraryWithNormalisedGradients) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    test::write_text(dir.file("gradients.json"), kThree);
    auto n = load_gradient_library(dir.path());
    ASSERT_TRUE(n.ok()) << n.error().text();
    // The count is that of the gradients read, and the snapshot has the same size because the
    // built-in 52 are replaced, not added to.
    EXPECT_EQ(*n, 3u);
    const auto lib = gradient_library_snapshot();
    ASSERT_EQ(lib.size(), 3u);
    EXPECT_EQ(lib[0].name, "A");
    EXPECT_EQ(lib[0].group, "");
    ASSERT_EQ(lib[0].stops.size(), 2u);  // one stop becomes two, at 0 and 1
    EXPECT_EQ(lib[0].stops[1].pos, 1.f);
    EXPECT_EQ(lib[1].stops[1].kind, 2);
    EXPECT_EQ(lib[1].group, "G");
    // The file says 3, which loading brings down to 1.
    EXPECT_EQ(lib[2].smoothness, 1.f);
}

TEST_F(GradientLibraryFile, MissingFileKeepsTheLibraryAndBrokenTextIsAManifestError) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    // An absent file counts as success with 0 gradients read, so a first start keeps the built-in
    // set.
    auto missing = load_gradient_library(dir.path());
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(*missing, 0u);
    EXPECT_EQ(gradient_library_snapshot().size(), 52u);

    // An entry lacking its other keys, a root that is not an array, a cut-off array and plain text
    // end in the same kind of error.
    for (const char* text : {"[{\"name\": \"A\"}]", "{}", "[", "not json"}) {
        test::write_text(dir.file("gradients.json"), text);
        auto bad = load_gradient_library(dir.path());
        ASSERT_FALSE(bad.ok()) << text;
        EXPECT_EQ(bad.error().kind(), CoreError::Kind::Manifest) << text;
        EXPECT_EQ(gradient_library_snapshot().size(), 52u) << text;
        // A failed load must not rewrite or remove the file, so its text can still be repaired by
        // hand.
        EXPECT_EQ(test::read_text(dir.file("gradients.json")), text);
    }

    // An empty array is valid and empties the library. It returns 0 just like a missing file, so
    // only the snapshot tells the two apart.
    test::write_text(dir.file("gradients.json"), " [ ] ");
    auto empty = load_gradient_library(dir.path());
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(*empty, 0u);
    EXPECT_TRUE(gradient_library_snapshot().empty());
}

TEST_F(GradientLibraryFile, SavedFileReadsBackEqualWithTwoSpaceIndentAndKeysInOrder) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    Gradient g = builtin_basic_gradient(2);
    g.name = "Light";
    // 0.05f has no exact binary value; widened to double it would print as 0.0500000007..., yet
    // the file must show 0.05.
    g.smoothness = 0.05f;
    append_library_gradients({g});
    const auto before = gradient_library_snapshot();
    const auto folder = dir.path() / "settings" / "patterns";  // made with its parents
    ASSERT_TRUE(save_gradient_library(folder).ok());
    const std::string text = test::read_text(folder / "gradients.json");
    EXPECT_TRUE(text.starts_with("[\n  {\n    \"name\": \"Foreground to Background\",\n    \"group\": \"Basics\",\n"
                                 "    \"stops\": [\n      {\n        \"pos\": 0.0,"))
        << text.substr(0, 200);
    // The line break straight after the number, with no comma, shows that smoothness closes its
    // object.
    EXPECT_NE(text.find("\"smoothness\": 0.05\n"), std::string::npos);
    const size_t at = text.find("\"name\": \"Light\"");
    ASSERT_NE(at, std::string::npos);
    // Each key is searched from the Light entry onwards and must lie behind the key before it.
    size_t last = at;
    for (const char* key : {"\"group\"", "\"stops\"", "\"alpha_stops\"", "\"smoothness\""}) {
        const size_t k = text.find(key, at);
        EXPECT_GT(k, last) << key;
        last = k;
    }

    reset_gradient_library();
    // The library again holds 53 gradients but with a different last one, so the count alone could
    // not prove that loading replaced it; the snapshot comparison does.
    append_library_gradients({builtin_basic_gradient(0)});
    auto n = load_gradient_library(folder);
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(*n, 53u);
    EXPECT_EQ(gradient_library_snapshot(), before);
}

TEST_F(GradientLibraryFile, SaveIntoAFileInsteadOfAFolderFailsAndLeavesIt) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    // A plain file occupies the path where the folder would have to be.
    test::write_text(dir.file("patterns"), "x");
    const Status s = save_gradient_library(dir.file("patterns"));
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(test::read_text(dir.file("patterns")), "x");
}

TEST_F(GradientLibraryFile, PythonReadsTheSavedLibrary) {
    const char* python = "/usr/bin/python3";
    ORVANE_REQUIRE_PEER(test::tool_answers({python, "-c", "import json"}, "python3"));
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(save_gradient_library(dir.path()).ok());
    const auto run = test::run_tool(
        {python, "-c",
         "import json,sys\nd=json.load(open(sys.argv[1]))\n"
         "print(len(d), list(d[0].keys()), list(d[0]['stops'][0].keys()), d[51]['name'], d[3]['group'])",
         dir.file("gradients.json").string()});
    ASSERT_TRUE(test::succeeded(run, "python3"));
    // Python dictionaries keep insertion order, so the printed key lists show the order in the
    // file. Index 51 is the last of the 52 gradients.
    EXPECT_EQ(run.out,
              "52 ['name', 'group', 'stops', 'alpha_stops', 'smoothness'] ['pos', 'mid', 'kind', 'color'] Candy "
              "Presets\n");
}

}  // namespace
}  // namespace orvane
