/*
 * Writes a float array to disk as a text header that describes the shape, followed by the raw
 * values. The product of the shape must equal the number of values, as the two are written
 * independently.
 */
#include "driver/npy_file.h"

#include <cstring>
#include <fstream>
#include <string>

namespace orvane::driver {

Status write_npy_f32(const std::filesystem::path& path, std::span<const size_t> shape, std::span<const float> values) {
    std::string dict = "{'descr': '<f4', 'fortran_order': False, 'shape': (";
    // A single dimension keeps a trailing comma, because Python reads (5, ) as a tuple but (5) as
    // a plain number.
    for (size_t i = 0; i < shape.size(); ++i) dict += std::to_string(shape[i]) + (shape.size() == 1 || i + 1 < shape.size() ? ", " : "");
    dict += "), }";
    // Magic, version, header length, then the dictionary padded so data starts on 64 bytes.
    const size_t unpadded = 10 + dict.size() + 1;
    // For shape 2 by 3 the dictionary has 59 characters: 10 + 59 + 1 = 70, so 58 spaces bring the
    // total to 128. The outer remainder adds nothing when the size already fits.
    dict.append((64 - unpadded % 64) % 64, ' ');
    dict += '\n';
    std::string head = "\x93NUMPY";
    head += char(1);
    head += char(0);
    // The length counts the padding and the newline, low byte first.
    head += char(dict.size() & 0xff);
    head += char(dict.size() >> 8);
    head += dict;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return CoreError::io("cannot write " + path.string());
    out.write(head.data(), std::streamsize(head.size()));
    out.write(reinterpret_cast<const char*>(values.data()), std::streamsize(values.size() * sizeof(float)));
    if (!out) return CoreError::io("cannot write " + path.string());
    return {};
}

}  // namespace orvane::driver
