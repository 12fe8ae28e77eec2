/*
 * Builds a PDF in memory from flattened documents. Each document is first split into colour and
 * alpha planes, since whether a page is opaque decides how many objects it takes and so the number
 * of every later object. The objects are then written in ascending number while PdfOut records
 * their byte offsets, and the cross-reference table at the end is made from those offsets. Any
 * compression error abandons the whole result.
 */
#include "io/pdf/pdf_writer.h"

#include <zlib.h>

#include <cstdio>
#include <string>

#include "io/flat/raster_export_flatten.h"

namespace orvane {

namespace {

struct PdfPage {
    std::vector<uint8_t> rgb, alpha;
    uint32_t width = 0, height = 0;
    bool opaque = true;
};

// Separates the interleaved RGBA, because PDF keeps colour and soft mask in two images. One alpha
// value below 255 is enough to make the page need a mask.
PdfPage build_page(const Document& doc) {
    FlatExport flat = flatten_for_export(doc, FlatSamples::Rgba8);
    PdfPage page;
    page.width = flat.width;
    page.height = flat.height;
    const size_t n = size_t(flat.width) * flat.height;
    page.rgb.resize(n * 3);
    page.alpha.resize(n);
    for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) page.rgb[i * 3 + size_t(c)] = flat.u8[i * 4 + size_t(c)];
        page.alpha[i] = flat.u8[i * 4 + 3];
        if (page.alpha[i] != 255) page.opaque = false;
    }
    return page;
}

Result<std::vector<uint8_t>> zlib_level6(const std::vector<uint8_t>& in) {
    z_stream zs{};
    if (deflateInit(&zs, 6) != Z_OK) return CoreError::io("zlib: cannot start the compressor");
    // deflateBound gives the worst-case size, so the buffer never has to grow; it is trimmed to
    // the real size at the end.
    std::vector<uint8_t> out(size_t(deflateBound(&zs, uLong(in.size()))));
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = 0;
    zs.next_out = out.data();
    zs.avail_out = 0;
    size_t in_left = in.size(), out_left = out.size();
    int rc = Z_OK;
    // Fed in pieces: avail_in and avail_out are 32-bit.
    for (;;) {
        if (zs.avail_in == 0 && in_left > 0) {
            const size_t take = std::min<size_t>(in_left, size_t(1) << 30);
            zs.avail_in = uInt(take);
            in_left -= take;
        }
        if (zs.avail_out == 0) {
            // The output is full without an end marker; rc is then not Z_STREAM_END and the call
            // reports failure.
            if (out_left == 0) break;
            const size_t give = std::min<size_t>(out_left, size_t(1) << 30);
            zs.avail_out = uInt(give);
            out_left -= give;
        }
        // Z_FINISH starts once the last piece has been handed over and stays set on later rounds,
        // as zlib requires. Empty input finishes straight away.
        rc = deflate(&zs, in_left == 0 ? Z_FINISH : Z_NO_FLUSH);
        // Z_BUF_ERROR only means that this round made no progress for want of input or room, so
        // the loop refills and goes on.
        if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR)) break;
    }
    const size_t produced = size_t(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) return CoreError::io("zlib: compression failed");
    out.resize(produced);
    return out;
}

// Plain decimal notation, since PDF numbers may not have an exponent.
std::string fixed3(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", double(v));
    return buf;
}

// Collects the file's bytes and the offset of each object. The offsets carry no object numbers, so
// begin_object must be called for 1, 2, 3 and so on without gaps, or the cross-reference table
// would point at the wrong objects.
class PdfOut {
public:
    void text(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
    void raw(const std::vector<uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void begin_object(uint32_t number) {
        offsets_.push_back(bytes_.size());
        text(std::to_string(number) + " 0 obj\n");
    }
    void end_object() { text("\nendobj\n"); }
    size_t size() const { return bytes_.size(); }
    const std::vector<size_t>& offsets() const { return offsets_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
    std::vector<size_t> offsets_;
};

constexpr const char* kCalRgb =
    "[/CalRGB << /WhitePoint [0.9505 1.0 1.089] /Gamma [2.2 2.2 2.2] /Matrix [0.4124 0.2126 0.0193 0.3576 0.7152 "
    "0.1192 0.1805 0.0722 0.9505] >>]";

}  // namespace

Result<std::vector<uint8_t>> write_pdf_document(const std::vector<const Document*>& documents, float dpi) {
    std::vector<PdfPage> pages;
    pages.reserve(documents.size());
    for (const Document* doc : documents) pages.push_back(build_page(*doc));

    std::vector<uint32_t> first_object;
    // Objects 1 and 2 are the catalog and the page tree. A page takes its page object, content
    // stream and colour image, plus a mask if not opaque: opaque, translucent, opaque pages start
    // at 3, 6 and 10.
    uint32_t next = 3;
    for (const PdfPage& p : pages) {
        first_object.push_back(next);
        next += p.opaque ? 3 : 4;
    }

    PdfOut out;
    // The comment line of bytes above 127 tells transfer programs that the file is binary.
    out.text("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    out.begin_object(1);
    out.text("<< /Type /Catalog /Pages 2 0 R >>");
    out.end_object();
    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i) kids += (i ? " " : "") + std::to_string(first_object[i]) + " 0 R";
    out.begin_object(2);
    out.text("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    out.end_object();

    // 100 pixels at 300 dpi become 100 · 0.24 = 24 points.
    const float s = 72.f / std::max(dpi, 1.f);
    for (size_t i = 0; i < pages.size(); ++i) {
        const PdfPage& p = pages[i];
        const uint32_t c = first_object[i];
        const float w = float(p.width) * s, h = float(p.height) * s;
        out.begin_object(c);
        out.text("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + fixed3(w) + " " + fixed3(h) +
                 "] /Resources << /XObject << /Im0 " + std::to_string(c + 2) + " 0 R >> >> /Contents " +
                 std::to_string(c + 1) + " 0 R >>");
        out.end_object();
        // An image is drawn into the unit square, so the matrix scales it to the page size.
        const std::string content = "q " + fixed3(w) + " 0 0 " + fixed3(h) + " 0 0 cm /Im0 Do Q";
        out.begin_object(c + 1);
        out.text("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
        out.end_object();
        auto rgb = zlib_level6(p.rgb);
        if (!rgb.ok()) return std::move(rgb).error();
        out.begin_object(c + 2);
        out.text("<< /Type /XObject /Subtype /Image /Width " + std::to_string(p.width) + " /Height " +
                 std::to_string(p.height) + " /ColorSpace " + kCalRgb + " /BitsPerComponent 8 /Filter /FlateDecode" +
                 (p.opaque ? std::string() : " /SMask " + std::to_string(c + 3) + " 0 R") + " /Length " +
                 std::to_string(rgb->size()) + " >>\nstream\n");
        out.raw(*rgb);
        out.text("\nendstream");
        out.end_object();
        if (!p.opaque) {
            auto alpha = zlib_level6(p.alpha);
            if (!alpha.ok()) return std::move(alpha).error();
            out.begin_object(c + 3);
            out.text("<< /Type /XObject /Subtype /Image /Width " + std::to_string(p.width) + " /Height " +
                     std::to_string(p.height) + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode"
                     " /Length " + std::to_string(alpha->size()) + " >>\nstream\n");
            out.raw(*alpha);
            out.text("\nendstream");
            out.end_object();
        }
    }

    const size_t xref = out.size();
    const size_t count = out.offsets().size();
    // The table also has an entry for object 0, the head of the free list, hence count + 1.
    out.text("xref\n0 " + std::to_string(count + 1) + "\n0000000000 65535 f \n");
    for (size_t off : out.offsets()) {
        char line[32];
        // Each entry must be exactly 20 bytes, which is why a space stands before the line break.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        out.text(line);
    }
    out.text("trailer\n<< /Size " + std::to_string(count + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
             "\n%%EOF\n");
    return out.take();
}

}  // namespace orvane
