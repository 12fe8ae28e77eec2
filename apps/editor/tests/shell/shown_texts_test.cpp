// Every fixed text the core and the editor hand to the lookup has its Vietnamese row: the
// literals of translate, translate_text and translate_composite_name, and the whole-literal
// sentences of the errors that the user message translates (CoreError::message, format, io
// and image), read from the sources. Kept in English on purpose: a format's or library's
// own diagnostic ("PNG: …", "zlib: …"), as a library's text is, and the few texts below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/text/text_lookup.h"
#include "support/program_paths.h"

namespace orvane {
namespace {

// Texts that read the same in both languages.
const std::set<std::string, std::less<>> kKeptInEnglish = {
    "0 px",  // the hint of a number field: a number and its unit
};

constexpr std::string_view kCalls[] = {"translate(",          "translate_text(",   "translate_composite_name(",
                                       "CoreError::message(", "CoreError::format(", "CoreError::io(",
                                       "CoreError::image("};

bool is_identifier_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':';
}

void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

uint32_t hex_value(std::string_view digits) { return uint32_t(std::stoul(std::string(digits), nullptr, 16)); }

// One ordinary string literal starting at `at` (its opening quote), its escapes resolved;
// `at` moves past the closing quote. None for anything else.
std::optional<std::string> read_literal(std::string_view src, size_t& at) {
    if (at >= src.size() || src[at] != '"') return std::nullopt;
    std::string out;
    size_t i = at + 1;
    while (i < src.size() && src[i] != '"') {
        if (src[i] == '\n') return std::nullopt;
        if (src[i] != '\\') {
            out += src[i++];
            continue;
        }
        const char e = src[i + 1];
        if (e == 'x') {
            size_t j = i + 2;
            while (j < src.size() && std::isxdigit(static_cast<unsigned char>(src[j]))) ++j;
            out += char(hex_value(src.substr(i + 2, j - i - 2)));
            i = j;
        } else if (e == 'u' || e == 'U') {
            const size_t n = e == 'u' ? 4 : 8;
            append_utf8(out, hex_value(src.substr(i + 2, n)));
            i += 2 + n;
        } else {
            out += e == 'n' ? '\n' : e == 't' ? '\t' : e == '0' ? '\0' : e;
            i += 2;
        }
    }
    if (i >= src.size()) return std::nullopt;
    at = i + 1;
    return out;
}

void skip_space(std::string_view src, size_t& at) {
    while (at < src.size() && std::isspace(static_cast<unsigned char>(src[at]))) ++at;
}

struct FoundText {
    std::string text;
    std::string where;
};

// The texts of one source: a call above whose first argument is one literal (or adjacent
// literals) that ends there; an error's sentence only when it is the whole argument.
void collect_texts(const std::filesystem::path& file, std::vector<FoundText>& out) {
    std::ifstream in(file, std::ios::binary);
    const std::string src{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (std::string_view call : kCalls) {
        for (size_t pos = src.find(call); pos != std::string::npos; pos = src.find(call, pos + 1)) {
            if (pos > 0 && is_identifier_char(src[pos - 1])) continue;
            size_t at = pos + call.size();
            skip_space(src, at);
            std::string text;
            bool any = false;
            while (std::optional<std::string> piece = read_literal(src, at)) {
                text += *piece;
                any = true;
                skip_space(src, at);
            }
            if (!any || at >= src.size()) continue;
            const bool whole = src[at] == ')';
            const bool first_of_several = src[at] == ',' && !call.starts_with("CoreError");
            if (!whole && !first_of_several) continue;
            const size_t line = size_t(std::count(src.begin(), src.begin() + std::ptrdiff_t(pos), '\n')) + 1;
            out.push_back({text, file.string() + ":" + std::to_string(line)});
        }
    }
}

// "PNG: out of memory", "camera RAW: bad image size", "zlib: compression failed": a
// diagnostic of the format or library it names.
bool is_format_diagnostic(std::string_view text) {
    static constexpr std::string_view kTags[] = {"BMP: ", "GIF: ", "PNG: ", "PSD: ", "TGA: ", "TIFF: ", "WebP: ",
                                                 "JPEG: ", "camera RAW: ", "curl: ", "zlib: "};
    return std::any_of(std::begin(kTags), std::end(kTags), [&](std::string_view tag) { return text.starts_with(tag); });
}

TEST(ShownTexts, EveryTextTheProgramShowsHasAVietnameseRow) {
    const std::filesystem::path root = test::source_tree();
    std::vector<FoundText> texts;
    for (const char* folder : {"core/src", "apps/editor/src"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) collect_texts(entry.path(), texts);
        }
    // The walk reads the calls at all: a text known to be there is found.
    ASSERT_TRUE(std::any_of(texts.begin(), texts.end(), [](const FoundText& t) { return t.text == "no active layer"; }));
    ASSERT_GT(texts.size(), 500u);
    for (const FoundText& t : texts) {
        if (t.text.empty() || kKeptInEnglish.count(t.text) || is_format_diagnostic(t.text)) continue;
        EXPECT_TRUE(is_text_key(t.text)) << "no Vietnamese row for \"" << t.text << "\" (" << t.where << ")";
    }
}

}  // namespace
}  // namespace orvane
