#!/usr/bin/env python3
# Writes a C++ source that holds a file's bytes as a constant array.
#
#   embed-bytes.py IN OUT.cpp HEADER SYMBOL
#
# The source defines `std::span<const uint8_t> SYMBOL()` declared in HEADER.
import sys

src, out, header, symbol = sys.argv[1:5]
data = open(src, "rb").read()
lines = []
for i in range(0, len(data), 24):
    lines.append("    " + ",".join(str(b) for b in data[i:i + 24]) + ",")
with open(out, "w") as f:
    f.write("// Generated at build time by scripts/embed-bytes.py from %s. Do not edit.\n" % src.split("/")[-1])
    f.write('#include "%s"\n\nnamespace orvane {\n\nnamespace {\n' % header)
    f.write("alignas(8) const uint8_t kBytes[%d] = {\n%s\n};\n}  // namespace\n\n" % (max(len(data), 1), "\n".join(lines) or "    0,"))
    f.write("std::span<const uint8_t> %s() { return {kBytes, %d}; }\n\n}  // namespace orvane\n" % (symbol, len(data)))
