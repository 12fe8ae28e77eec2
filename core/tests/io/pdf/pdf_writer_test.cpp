// The PDF writer checked by qpdf, pdfinfo and pdfimages, and byte by byte.
#include <gtest/gtest.h>

#include <cstring>

#include "io/pdf/pdf_writer.h"
#include "io/raster_test_support.h"

namespace orvane {
namespace {

using namespace orvane::test;

std::string as_text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// Only the top left pixel takes the given alpha. With 0.5 a single translucent pixel must be
// enough to bring in a soft mask; with 1 the page is opaque.
Document solid(uint32_t w, uint32_t h, float alpha) {
    return make_document(w, h, [&](uint32_t x, uint32_t y) { return Rgba{0.2f, 0.4f, 0.6f, x == 0 && y == 0 ? alpha : 1.f}; });
}

TEST(PdfWriter, PeersAcceptThePagesAndSoftMasks) {
    ORVANE_REQUIRE_PEER(tool_present("qpdf", "qpdf"));
    ORVANE_REQUIRE_PEER(tool_present("pdfinfo", "poppler-utils"));
    ORVANE_REQUIRE_PEER(tool_present("pdfimages", "poppler-utils"));
    TempDir dir;
    const Document opaque = solid(150, 75, 1.f), soft = solid(30, 20, 0.5f);
    auto bytes = write_pdf_document({&opaque, &soft}, 150.f);
    ASSERT_TRUE(bytes.ok());
    const fs::path p = dir.file("two.pdf");
    write_bytes(p, *bytes);
    ToolRun r = run_tool({"qpdf", "--check", p.string()});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    r = run_tool({"pdfinfo", "-f", "1", "-l", "2", p.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("Pages:           2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("PDF version:     1.4"), std::string::npos) << r.out;
    // Points are pixels × 72 / dpi: at 150 dpi, 150 × 75 pixels give 72 × 36 points and 30 × 20
    // give 14.4 × 9.6.
    EXPECT_NE(r.out.find("Page    1 size:  72 x 36 pts"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Page    2 size:  14.4 x 9.6 pts"), std::string::npos) << r.out;
    r = run_tool({"pdfimages", "-list", p.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // One image on page 1; an image and its soft mask on page 2.
    size_t smasks = 0, images = 0;
    std::stringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::stringstream fields(line);
        std::string page, num, type;
        // The first three columns are page, number and type. The table's heading and rule lines
        // match neither type and so are not counted.
        fields >> page >> num >> type;
        if (type == "smask") {
            ++smasks;
            EXPECT_EQ(page, "2") << line;
        }
        if (type == "image") ++images;
    }
    EXPECT_EQ(images, 2u) << r.out;
    EXPECT_EQ(smasks, 1u) << r.out;
}

TEST(PdfWriter, StructureByteForByte) {
    const Document letter = solid(2550, 3300, 1.f);
    auto b = write_pdf_document({&letter}, 300.f);
    ASSERT_TRUE(b.ok());
    const std::string t = as_text(*b);
    // The first line takes 9 bytes; the second is a comment of four bytes above 127, which marks
    // the file as binary for transfer tools.
    EXPECT_EQ(t.substr(0, 15), std::string("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));
    // 2550 × 72 / 300 = 612 and 3300 × 72 / 300 = 792. The image is drawn as a unit square, so the
    // matrix must scale it to the same numbers.
    EXPECT_NE(t.find("/MediaBox [0 0 612.000 792.000]"), std::string::npos);
    EXPECT_NE(t.find("q 612.000 0 0 792.000 0 0 cm /Im0 Do Q"), std::string::npos);
    EXPECT_EQ(t.find("/SMask"), std::string::npos);
    // Every cross-reference offset points at its object's header line.
    const size_t xref = std::stoul(t.substr(t.rfind("startxref\n") + 10));
    ASSERT_EQ(t.compare(xref, 5, "xref\n"), 0);
    // Entries are exactly 20 bytes, so adding 20 skips the free entry of object 0, and object n
    // starts (n - 1) × 20 further on with a ten-digit offset.
    const size_t table = t.find("0000000000 65535 f \n", xref) + 20;
    for (int n = 1; n <= 5; ++n) {
        const size_t off = std::stoul(t.substr(table + size_t(n - 1) * 20, 10));
        EXPECT_EQ(t.compare(off, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0) << n;
    }
    // Size counts object 0 as well, so five objects give 6.
    EXPECT_NE(t.find("trailer\n<< /Size 6 /Root 1 0 R >>"), std::string::npos);
}

TEST(PdfWriter, KidsDpiAndEmptyLists) {
    const Document opaque = solid(2, 2, 1.f), soft = solid(2, 2, 0.5f);
    // Objects 1 and 2 come before the pages. An opaque page uses three objects, so the next page
    // is 6; a page with a soft mask uses four, so the next is 7.
    EXPECT_NE(as_text(*write_pdf_document({&opaque, &soft}, 72.f)).find("/Kids [3 0 R 6 0 R] /Count 2"), std::string::npos);
    EXPECT_NE(as_text(*write_pdf_document({&soft, &opaque}, 72.f)).find("/Kids [3 0 R 7 0 R] /Count 2"), std::string::npos);
    // dpi below 1 counts as 1: 72 points per pixel.
    EXPECT_NE(as_text(*write_pdf_document({&opaque}, 0.f)).find("/MediaBox [0 0 144.000 144.000]"), std::string::npos);
    EXPECT_NE(as_text(*write_pdf_document({&opaque}, 0.5f)).find("/MediaBox [0 0 144.000 144.000]"), std::string::npos);
    const std::string empty = as_text(*write_pdf_document({}, 72.f));
    EXPECT_NE(empty.find("/Kids [] /Count 0"), std::string::npos);
    // Without pages only object 0 and the two leading objects remain.
    EXPECT_NE(empty.find("xref\n0 3\n"), std::string::npos);
}

}  // namespace
}  // namespace orvane
