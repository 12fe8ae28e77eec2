// The whole interface text table: shape, placeholders, encoding, the fixed rows and
// the glossary of recurring terms.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>

#include "base/text/text_table.h"

namespace orvane {
namespace {

// Counts occurrences that do not overlap, since the search resumes behind each hit. The token must
// not be empty, or the position would never advance. "{}" is not found inside "{layer}", so the
// two are counted apart.
size_t count_of(std::string_view text, std::string_view token) {
    size_t n = 0;
    for (size_t pos = text.find(token); pos != std::string_view::npos; pos = text.find(token, pos + token.size()))
        ++n;
    return n;
}

// Valid UTF-8 without combining marks: Vietnamese letters are stored precomposed, so a
// combining diacritic (U+0300 … U+036F) means a decomposed text.
bool precomposed_utf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xC4 >> 5 is 6, so two bytes follow the
        // pattern. A continuation byte such as 0x90 fits none of the patterns and yields 0, which
        // is refused on the next line.
        size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
        // The length is checked against the end before any continuation byte is read, so a text
        // cut short is refused without reading past it.
        if (len == 0 || i + len > s.size()) return false;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For "Đ" (C4 90) that leaves 4, and the loop makes (4 << 6) | 0x10 =
        // 0x110.
        char32_t cp = len == 1 ? b0 : char32_t(b0 & (0x7F >> len));
        for (size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Refuses values written with more bytes than they need: C0 AF decodes to 0x2F, which fits
        // in one byte.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;
        if (cp >= 0x300 && cp <= 0x36F) return false;
        i += len;
    }
    return true;
}

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    // The cast keeps bytes from 0x80 up non-negative, as std::tolower requires. In the C locale
    // those bytes are left alone, so multi-byte letters survive.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Lower-cases ASCII and the capital Vietnamese letters that start glossary forms.
std::string lower_vi(std::string_view s) {
    std::string out = lower_ascii(s);
    const std::pair<std::string_view, std::string_view> caps[] = {
        {"Đ", "đ"}, {"Ố", "ố"}, {"Ộ", "ộ"}, {"Ở", "ở"}, {"Ự", "ự"}, {"Ả", "ả"}, {"Ẫ", "ẫ"}, {"Ậ", "ậ"},
        {"Ể", "ể"}, {"Ệ", "ệ"}, {"Ị", "ị"}, {"Ọ", "ọ"}, {"Ụ", "ụ"}, {"Ư", "ư"}, {"Ơ", "ơ"}, {"Â", "â"},
        {"Ê", "ê"}, {"Ô", "ô"}, {"Ă", "ă"}, {"Á", "á"}, {"À", "à"}, {"Ạ", "ạ"}, {"Ấ", "ấ"}, {"Ầ", "ầ"},
    };
    for (const auto& [upper, lower] : caps)
        for (size_t pos = out.find(upper); pos != std::string::npos; pos = out.find(upper, pos))
            out.replace(pos, upper.size(), lower);
    return out;
}

// Both arguments must already be lower-case. Only ASCII letters extend a word, so "mask" is found
// in "mask 2" or "(mask)" but not in "masks". A hit inside a longer word does not end the search:
// in "unmask mask" the first is rejected and the second accepted.
bool has_whole_word(const std::string& text_lower, const std::string& word_lower) {
    for (size_t pos = text_lower.find(word_lower); pos != std::string::npos; pos = text_lower.find(word_lower, pos + 1)) {
        const bool left = pos == 0 || !std::isalpha(static_cast<unsigned char>(text_lower[pos - 1]));
        const size_t end = pos + word_lower.size();
        const bool right = end == text_lower.size() || !std::isalpha(static_cast<unsigned char>(text_lower[end]));
        if (left && right) return true;
    }
    return false;
}

TEST(TextTable, ShapeAndEncoding) {
    const auto rows = translation_table();
    // The exact size is pinned, so adding or removing a row means changing this number too.
    ASSERT_EQ(rows.size(), 3191u);
    std::set<std::string_view> keys;
    for (const TextRow& row : rows) {
        EXPECT_TRUE(keys.insert(row.english).second) << "duplicate key: " << row.english;
        EXPECT_FALSE(row.english.empty());
        EXPECT_FALSE(row.vietnamese.empty()) << "no Vietnamese text for: " << row.english;
        EXPECT_TRUE(precomposed_utf8(row.english)) << row.english;
        EXPECT_TRUE(precomposed_utf8(row.vietnamese)) << row.english << " → " << row.vietnamese;
    }
}

TEST(TextTable, EveryTextKeepsItsPlaceholders) {
    // The position in this list is the index into keys_with, and the totals at the end rely on the
    // same order.
    const char* placeholders[] = {"%d", "%s", "%@", "{}", "{layer}", "{effect}"};
    size_t keys_with[6] = {};
    for (const TextRow& row : translation_table()) {
        for (size_t i = 0; i < 6; ++i) {
            // The number of occurrences is compared, not their order, because a translation may
            // turn them round: "{layer}'s {effect}" becomes "{effect} của {layer}".
            const size_t in_key = count_of(row.english, placeholders[i]);
            EXPECT_EQ(in_key, count_of(row.vietnamese, placeholders[i]))
                << placeholders[i] << " in " << row.english << " → " << row.vietnamese;
            // Counts rows, not occurrences, so a key with "%d" twice adds one.
            if (in_key) ++keys_with[i];
        }
        EXPECT_EQ(row.english.ends_with("…"), row.vietnamese.ends_with("…")) << row.english;
        EXPECT_EQ(row.english.ends_with(":"), row.vietnamese.ends_with(":")) << row.english;
    }
    // These totals catch a placeholder lost from both languages at once, which the comparison
    // above would accept. A new row with a placeholder has to raise its total.
    EXPECT_EQ(keys_with[0], 15u);
    EXPECT_EQ(keys_with[1], 4u);
    EXPECT_EQ(keys_with[2], 2u);
    EXPECT_EQ(keys_with[3], 22u);
    EXPECT_EQ(keys_with[4], 1u);
    EXPECT_EQ(keys_with[5], 1u);
}

TEST(TextTable, FixedRowsAsGiven) {
    const std::pair<std::string_view, std::string_view> fixed[] = {
        {"the target layer is a group", "lớp đang chọn là một nhóm"},
        {"layer '{}' is locked", "lớp '{}' đang bị khóa"},
        {"the file could not be read or written", "không đọc hoặc ghi được tệp"},
        {"Add", "Thêm"},
        {"Paint", "Vẽ"},
        {"Fade", "Làm nhạt"},
        {"Background", "Nền"},
        {"Layer", "Lớp"},
        {"Smart Object", "Đối tượng thông minh"},
        {"Quick Mask", "Mặt nạ nhanh"},
        {"Filter Mask", "Mặt nạ bộ lọc"},
        {"{layer}'s {effect}", "{effect} của {layer}"},
        {"Save changes to the document “%s” before closing?", "Lưu thay đổi của tài liệu “%s” trước khi đóng?"},
        {"%d minutes ago", "%d phút trước"},
        {"Orvane %s is available", "Đã có Orvane %s"},
        {"New Crop Preset…", "Mẫu cắt mới…"},
        {"New Crop Preset", "Mẫu cắt mới"},
    };
    const auto rows = translation_table();
    // The order of the table is pinned at two places as well, so rows cannot be re-sorted or
    // inserted at the front without a failure here.
    EXPECT_EQ(rows.front().english, "W x H x Resolution");
    EXPECT_EQ(rows[2].english, "New Crop Preset…");
    for (const auto& [key, vi] : fixed) {
        // Without this flag a key missing from the table would pass unnoticed, as no comparison
        // would run for it.
        bool found = false;
        for (const TextRow& row : rows)
            if (row.english == key) {
                EXPECT_EQ(row.vietnamese, vi) << key;
                found = true;
            }
        EXPECT_TRUE(found) << key;
    }
}

TEST(TextTable, GlossaryTermsAreRenderedTheSameWayEverywhere) {
    // Terms are passed to the word search as written, so they must be lower-case and in the number
    // the keys use: "layers" does not cover "layer". Longer terms also fall under shorter ones, so
    // "vector mask" must satisfy "mask" too, which "mặt nạ vector" does. The form may be just the
    // shared part of the wording, as "chọn" is for "selection".
    const std::pair<const char*, const char*> glossary[] = {
        {"layers", "lớp"},
        {"mask", "mặt nạ"},
        {"layer style", "kiểu lớp"},
        {"vector mask", "mặt nạ vector"},
        {"clipping mask", "mặt nạ cắt"},
        {"quick mask", "mặt nạ nhanh"},
        {"selection", "chọn"},
        {"brush", "cọ"},
        {"filters", "bộ lọc"},
        {"smart filter", "bộ lọc thông minh"},
        {"smart object", "đối tượng thông minh"},
        {"channel", "kênh"},
        {"gradient", "dải màu"},
        {"pattern", "họa tiết"},
        {"opacity", "độ mờ đục"},
        {"path", "đường dẫn"},
        {"document", "tài liệu"},
        {"file", "tệp"},
        {"folder", "thư mục"},
        {"guides", "đường gióng"},
        {"canvas", "khung vẽ"},
        {"swatches", "mẫu màu"},
        {"preset", "mẫu"},
        {"effects", "hiệu ứng"},
        {"adjustment", "điều chỉnh"},
        {"group", "nhóm"},
        {"artboard", "bảng vẽ"},
        {"history", "lịch sử"},
        {"transform", "biến đổi"},
        {"rasterize", "raster hóa"},
        {"feather", "làm mềm biên"},
        {"blur", "làm mờ"},
        {"texture", "kết cấu"},
        {"click", "nhấp"},
        {"tool", "công cụ"},
    };
    for (const auto& [term, form] : glossary) {
        // The form and the translation go through the same lower-casing, so "Mẫu cắt mới"
        // satisfies "mẫu" for the key "New Crop Preset".
        const std::string want = lower_vi(form);
        size_t uses = 0;
        for (const TextRow& row : translation_table()) {
            if (!has_whole_word(lower_ascii(row.english), term)) continue;
            ++uses;
            EXPECT_NE(lower_vi(row.vietnamese).find(want), std::string::npos)
                << "\"" << term << "\" should read \"" << form << "\": " << row.english << " → " << row.vietnamese;
        }
        // A term found in no key would check nothing, so it fails instead of passing silently.
        EXPECT_GT(uses, 0u) << term;
    }
}

}  // namespace
}  // namespace orvane
