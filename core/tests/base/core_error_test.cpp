/*
 * Pins the exact wording of core errors in three forms: the plain text from fmt(), the sentence
 * shown to a user, and the sentence for a failed write. The last two depend on the current UI
 * language, so a test constructs a LanguageGuard before it asks for such a text. Expected strings
 * are either written out in full or put together from translate() and capitalize_first(), the
 * latter so that a test follows the text table. A final test checks the Result and Status types
 * that carry these errors.
 */
#include <gtest/gtest.h>

#include "base/core_error.h"
#include "base/result.h"
#include "support/language_guard.h"
#include "base/text/text_lookup.h"
#include "base/write_failure_message.h"

namespace orvane {
namespace {


// The kind of an error decides the prefix, and the reason follows it unchanged. The layer id is
// printed for a missing layer, LayerId(7), but not for a group, where the 3 leaves no trace in the
// text.
TEST(CoreError, PlainTexts) {
    struct Case {
        CoreError error;
        const char* want;
    };
    const Case cases[] = {
        {CoreError::io("No such file"), "I/O error: No such file"},
        {CoreError::image("bad marker"), "image error: bad marker"},
        {CoreError::archive("bad zip"), "archive error: bad zip"},
        {CoreError::manifest("missing field `x` at line 1 column 2"), "manifest error: missing field `x` at line 1 column 2"},
        {CoreError::format("not an orvane document"), "invalid file format: not an orvane document"},
        {CoreError::layer_not_found(LayerId{7}), "layer not found: LayerId(7)"},
        {CoreError::is_group(LayerId{3}), "the target layer is a group"},
        {CoreError::message("no active layer"), "invalid operation: no active layer"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.fmt(), c.want);
}

// A user's sentence drops the technical prefix: "invalid operation: " goes away and the reason's
// first letter is capitalised, while "I/O error" gives way to a whole sentence. Nothing after the
// first letter may change, so 'x' stays lower case.
TEST(CoreError, EnglishUserMessages) {
    LanguageGuard guard(UiLanguage::English);
    // The id means nothing to a user, so the 7 that fmt() prints is left out.
    EXPECT_EQ(CoreError::layer_not_found(LayerId{7}).user_message(), "The layer no longer exists");
    EXPECT_EQ(CoreError::message("layer 'Sky' is locked").user_message(), "Layer 'Sky' is locked");
    EXPECT_EQ(CoreError::message("layer '' is locked").user_message(), "Layer '' is locked");
    EXPECT_EQ(CoreError::message("layer 'x' is locked!").user_message(), "Layer 'x' is locked!");
    EXPECT_EQ(CoreError::io("disk full").user_message(), "The file could not be read or written: disk full");
    // The capital of ß is two letters, so capitalising has to work on whole UTF-8 characters and
    // may turn one into two. Changing a single byte could not give this result.
    EXPECT_EQ(CoreError::message("ßtraße").user_message(), "SStraße");
    // With no first letter to capitalise, the text stays empty.
    EXPECT_EQ(CoreError::message("").user_message(), "");
}

// Sentences with a name in them are matched by their form: 'Sky' is taken out of the English text
// and put into the Vietnamese one at the place that sentence has for it.
TEST(CoreError, VietnameseUserMessages) {
    LanguageGuard guard(UiLanguage::Vietnamese);
    EXPECT_EQ(CoreError::message("layer 'Sky' is locked").user_message(), "Lớp 'Sky' đang bị khóa");
    // The name is put in literally, never read as a format.
    EXPECT_EQ(CoreError::message("layer '{}%s' is locked").user_message(), "Lớp '{}%s' đang bị khóa");
    EXPECT_EQ(CoreError::is_group(LayerId{1}).user_message(), "Lớp đang chọn là một nhóm");
    EXPECT_EQ(CoreError::io("disk full").user_message(), "Không đọc hoặc ghi được tệp: disk full");

    const std::string no_active = translate("no active layer");
    // Without this, a lost row in the text table would go unnoticed: the next check would compare
    // the English sentence with itself.
    ASSERT_NE(no_active, "no active layer");
    EXPECT_EQ(CoreError::message("no active layer").user_message(), capitalize_first(no_active));

    // Both halves of a format error are translated when both have entries.
    const std::string first = translate("the file could not be read");
    const std::string known = CoreError::format("the target layer is a group").user_message();
    // The two halves are joined first and capitalised once, so the reason after the colon keeps
    // its small letter, although the same sentence standing alone begins with "Lớp".
    EXPECT_EQ(known, capitalize_first(first + ": lớp đang chọn là một nhóm"));
    const std::string unknown = CoreError::format("zzz not a key").user_message();
    EXPECT_EQ(unknown, capitalize_first(first + ": zzz not a key"));
    // The library's own text is never translated.
    EXPECT_EQ(CoreError::image("Layer").user_message(), capitalize_first(translate("the image could not be read") + ": Layer"));
}

// The text has the form "kind: reason", and the message puts the general sentence before it, which
// makes three parts. Each part is looked up by itself, so a kind and a reason need one row each
// rather than one row for every pair.
TEST(CoreError, AResourceReadersKindAndReasonAreTranslatedEachByItsRow) {
    // The readers of style, action and pattern files name the file kind, then the reason.
    LanguageGuard guard(UiLanguage::Vietnamese);
    struct Case {
        const char* kind;
        const char* reason;
    };
    for (const Case c : {Case{"not a Photoshop layer style (.asl) file", "truncated"},
                         Case{"not a Photoshop layer style (.asl) file", "no 8BSL signature"},
                         Case{"not a Photoshop layer style (.asl) file", "unknown descriptor value"},
                         Case{"not a Photoshop layer style (.asl) file", "nested too deeply"},
                         Case{"not a Photoshop actions (.atn) file", "only version 16 (Photoshop CS3 and later) is read"},
                         Case{"not a Photoshop actions (.atn) file", "unknown event kind"},
                         Case{"not a Photoshop pattern (.pat) file", "file ends early"},
                         Case{"not a Photoshop pattern (.pat) file", "truncated RLE run"}}) {
        // Both rows must exist before the messages are compared. A text without a row stays as it
        // is on both sides of the comparison, which would then pass with untranslated words.
        ASSERT_TRUE(is_text_key(c.kind)) << c.kind;
        ASSERT_TRUE(is_text_key(c.reason)) << c.reason;
        const std::string text = std::string(c.kind) + ": " + c.reason;
        EXPECT_EQ(CoreError::format(text).user_message(),
                  capitalize_first(translate("the file could not be read") + ": " + translate(c.kind) + ": " +
                                   translate(c.reason)))
            << text;
    }
    // A reason without a row of its own stays as the reader wrote it.
    EXPECT_EQ(CoreError::format("not a Photoshop pattern (.pat) file: zzz").user_message(),
              capitalize_first(translate("the file could not be read") + ": " +
                               translate("not a Photoshop pattern (.pat) file") + ": zzz"));
}

// The general sentence is translated in both cases. The reason follows only when the table knows
// it, so the system's own "No such file or directory" stays in English behind a Vietnamese
// beginning.
TEST(CoreError, OurOwnInputOutputSentencesAreTranslated) {
    LanguageGuard guard(UiLanguage::Vietnamese);
    EXPECT_EQ(CoreError::io("the file is not UTF-8 text").user_message(),
              "Không đọc hoặc ghi được tệp: tệp không phải là văn bản UTF-8");
    EXPECT_EQ(CoreError::io("No such file or directory").user_message(),
              "Không đọc hoặc ghi được tệp: No such file or directory");
}

// Numbers and names vary, so these reasons cannot be looked up as whole strings. "entry has 131072
// bytes, expected 524288" is matched around its two numbers, which return in the same order in the
// translation. A reason nested after "tile decompression failed: " is translated too if it is
// known, and otherwise kept, as "malformed block" is.
TEST(CoreError, DocumentPackageMessagesWithNumbersOrNamesAreTranslated) {
    LanguageGuard guard(UiLanguage::Vietnamese);
    const struct {
        CoreError error;
        const char* want;
    } cases[] = {
        {CoreError::format("document version 3 is newer than supported 2"),
         "Không đọc được tệp: phiên bản tài liệu 3 mới hơn phiên bản được hỗ trợ 2"},
        {CoreError::format("unknown layer kind 'Raster'"), "Không đọc được tệp: loại lớp không xác định 'Raster'"},
        {CoreError::format("entry has 131072 bytes, expected 524288"), "Không đọc được tệp: mục có 131072 byte, cần 524288"},
        {CoreError::format("tile decompression failed: malformed block"),
         "Không đọc được tệp: giải nén ô thất bại: malformed block"},
        {CoreError::format("tile decompression failed: entry is shorter than its 4-byte size prefix"),
         "Không đọc được tệp: giải nén ô thất bại: mục ngắn hơn tiền tố kích thước 4 byte của nó"},
        {CoreError::format("tile decompression failed: the LZ4 block is malformed or expands beyond its stated size"),
         "Không đọc được tệp: giải nén ô thất bại: khối LZ4 bị hỏng hoặc giải nén vượt quá kích thước đã ghi"},
        {CoreError::format("bad selection tile"), "Không đọc được tệp: ô vùng chọn không hợp lệ"},
        {CoreError::format("bad channel tile"), "Không đọc được tệp: ô kênh không hợp lệ"},
        {CoreError::format("bad filter mask tile"), "Không đọc được tệp: ô mặt nạ bộ lọc không hợp lệ"},
        {CoreError::message("duplicate layer id LayerId(3)"), "Trùng mã lớp LayerId(3)"},
        // A value that holds a placeholder is put in literally.
        {CoreError::format("unknown layer kind '{}'"), "Không đọc được tệp: loại lớp không xác định '{}'"},
        // Not of a key's form: left as it is.
        {CoreError::format("document version 3 is newer"), "Không đọc được tệp: document version 3 is newer"},
        {CoreError::format("unknown layer kind ''"), "Không đọc được tệp: unknown layer kind ''"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.user_message(), c.want) << c.error.fmt();
    // This second guard takes over while the Vietnamese one is still alive, so it has to come
    // after the loop. C++ destroys the two in reverse order, the English one first.
    LanguageGuard english(UiLanguage::English);
    EXPECT_EQ(CoreError::format("unknown layer kind 'Raster'").user_message(),
              "The file could not be read: unknown layer kind 'Raster'");
}

// Format, image, manifest and archive errors say "could not be written" here, where user_message()
// speaks of reading for the first two. I/O errors already name both directions and keep their
// sentence, and plain messages have no general sentence to change. Reasons follow the same split
// as before: a known format reason is translated, an image or manifest reason is not.
TEST(CoreError, FailedWritesNameTheWrite) {
    struct Case {
        UiLanguage language;
        CoreError error;
        const char* want;
    };
    // These errors are built before any guard of this test exists. The language must therefore be
    // applied when the message is asked for, not when the error is made.
    const Case cases[] = {
        {UiLanguage::English, CoreError::format("unsupported export extension: /p/a.xyz"),
         "The file could not be written: unsupported export extension: /p/a.xyz"},
        {UiLanguage::English, CoreError::image("WebP: encoding failed"), "The image could not be written: WebP: encoding failed"},
        {UiLanguage::English, CoreError::io("disk full"), "The file could not be read or written: disk full"},
        {UiLanguage::English, CoreError::message("no active layer"), "No active layer"},
        {UiLanguage::Vietnamese, CoreError::format("the target layer is a group"), "Không ghi được tệp: lớp đang chọn là một nhóm"},
        {UiLanguage::Vietnamese, CoreError::image("Layer"), "Không ghi được ảnh: Layer"},
        {UiLanguage::Vietnamese, CoreError::io("disk full"), "Không đọc hoặc ghi được tệp: disk full"},
        {UiLanguage::English, CoreError::manifest("nesting deeper than 127 arrays and objects cannot be written"),
         "The document file could not be written: nesting deeper than 127 arrays and objects cannot be written"},
        {UiLanguage::Vietnamese, CoreError::manifest("nesting deeper than 127 arrays and objects cannot be written"),
         "Không ghi được tệp tài liệu: nesting deeper than 127 arrays and objects cannot be written"},
        {UiLanguage::English, CoreError::archive("member too large"), "The document file could not be written: member too large"},
        {UiLanguage::Vietnamese, CoreError::format("entry has 3 bytes, expected 4"), "Không ghi được tệp: mục có 3 byte, cần 4"},
    };
    for (const Case& c : cases) {
        // The table mixes languages, so each row sets its own for one pass of the loop.
        LanguageGuard guard(c.language);
        EXPECT_EQ(write_failure_message(c.error), c.want) << c.error.fmt();
        // The English form must not depend on the current language, so it is called under the
        // row's language and compared with the ordinary message made under English. The lambda
        // confines the English guard to that one call. Its return value is built before the guard
        // is destroyed.
        EXPECT_EQ(english_write_failure_message(c.error), [&] {
            LanguageGuard english(UiLanguage::English);
            return write_failure_message(c.error);
        }());
    }
}

// A Result is made directly from a value or from an error, and a default Status means success.
// text() gives the bare reason, without the prefix that fmt() adds.
TEST(Result, CarriesValueOrError) {
    Result<int> good = 5;
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 5);
    Result<int> bad = CoreError::message("nope");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().text(), "nope");

    // The return type has to be spelled out: deduced from the last line it would be CoreError, not
    // the Status that an early return needs.
    auto chain = [](bool fail) -> Status {
        // ORVANE_TRY leaves the lambda with the error it is given and goes on after a success.
        // With fail set the caller sees "inner"; otherwise the next line runs and gives "outer".
        ORVANE_TRY(fail ? Status(CoreError::message("inner")) : Status());
        return CoreError::message("outer");
    };
    EXPECT_EQ(chain(true).error().text(), "inner");
    EXPECT_EQ(chain(false).error().text(), "outer");
}

}  // namespace
}  // namespace orvane
