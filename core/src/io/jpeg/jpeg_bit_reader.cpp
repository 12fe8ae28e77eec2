/*
 * Feeds a reader's bit accumulator with unstuffed bytes and moves the reader from one restart
 * interval to the next. A refill that meets a marker leaves pos on its FF, and restart_jpeg_scan
 * starts its search at pos, so reading bits ahead never loses a restart marker.
 */
#include "io/jpeg/jpeg_bit_reader.h"

namespace orvane {

void refill_jpeg_bits(JpegBitReader& r) {
    const size_t n = r.data.size();
    // The common case at once: the bytes the loop below would take hold no FF.
    const int k = r.bits <= 48 ? (48 - r.bits) / 8 + 1 : 0;
    if (k > 0 && !r.marker_reached && r.pos + size_t(k) <= n) {
        const uint8_t* p = r.data.data() + r.pos;
        bool plain = true;
        for (int i = 0; i < k; ++i) plain = plain && p[i] != 0xFF;
        if (plain) {
            for (int i = 0; i < k; ++i) r.acc = (r.acc << 8) | p[i];
            r.bits += 8 * k;
            r.pos += size_t(k);
            return;
        }
    }
    while (r.bits <= 48) {
        uint8_t byte = 0;
        if (r.marker_reached) {
            r.padding += 8;
        } else if (r.pos < n && r.data[r.pos] != 0xFF) {
            byte = r.data[r.pos++];
        } else if (r.pos + 1 < n && r.data[r.pos + 1] == 0x00) {
            byte = 0xFF;
            r.pos += 2;
        } else if (r.pos + 1 < n && r.data[r.pos + 1] == 0xFF) {
            ++r.pos;  // fill byte
            continue;
        } else {
            // The data end here or a marker follows; pos stays put and zero bytes stand in from
            // now on.
            r.marker_reached = true;
            r.padding += 8;
        }
        r.acc = (r.acc << 8) | byte;
        r.bits += 8;
    }
}

bool restart_jpeg_scan(JpegBitReader& r) {
    r.acc = 0;
    r.bits = 0;
    r.padding = 0;
    r.marker_reached = false;
    const size_t n = r.data.size();
    size_t p = r.pos;
    for (;;) {
        while (p < n && r.data[p] != 0xFF) ++p;
        if (p >= n) return false;
        size_t q = p + 1;
        while (q < n && r.data[q] == 0xFF) ++q;
        if (q >= n) return false;
        if (r.data[q] == 0x00) {
            p = q + 1;
            continue;
        }
        // On failure pos is unchanged, but the held bits are already gone.
        if (r.data[q] < 0xD0 || r.data[q] > 0xD7) return false;
        r.pos = q + 1;
        return true;
    }
}

}  // namespace orvane
