/*
 * Parses a big-endian descriptor stream into a tree of Descriptor and DescValue. desc_value picks
 * the payload layout from a four-byte type code; objects and lists call back into it for their
 * contents, and the depth counter bounds that recursion. The free functions wrap the caller's
 * ByteReader in a temporary Reader, so the position carries on between calls while the depth
 * starts again at zero. The first failure is passed straight up and ends the parse, without
 * handing back a partial tree.
 */
#include "io/descriptor/descriptor_reader.h"

#include <array>
#include <cstring>
#include <optional>

#include "base/utf16.h"
#include "base/utf8.h"

namespace orvane {

namespace {

using Code = std::array<char, 4>;

// The array size of 5 is four letters and the terminating NUL, so a literal of another length does
// not compile. Only the four letters are compared, as Code holds no NUL.
bool is(const Code& code, const char (&text)[5]) { return std::memcmp(code.data(), text, 4) == 0; }

// The recursive reader: each nested object or list goes one level deeper.
class Reader {
public:
    Reader(ByteReader& in, std::string_view prefix) : in_(in), prefix_(prefix) {}

    Result<std::string> unicode_string() {
        const uint32_t n = in_.u32_be();
        // The count is in 16-bit units and is widened before doubling: with a 64-bit size_t,
        // 0x80000000 units ask for 4 GiB and fail the fit test, where 32-bit arithmetic would wrap
        // to 0.
        if (!in_.ok() || !in_.fits(in_.position(), size_t(n) * 2)) return fail("truncated");
        const auto bytes = in_.bytes(size_t(n) * 2);
        return decode_utf16_be_trimmed(bytes, n);
    }

    Result<std::string> byte_string() {
        const uint32_t n = in_.u32_be();
        if (!in_.ok() || !in_.fits(in_.position(), n)) return fail("truncated");
        const auto bytes = in_.bytes(n);
        return lossy_utf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    Result<std::string> id() {
        const uint32_t n = in_.u32_be();
        // Zero selects the common four-byte form, so it cannot stand for an empty identifier: the
        // key "Nm  " is a zero and four bytes, a ten-letter key is 10 and ten bytes.
        const size_t len = n == 0 ? 4 : n;
        if (!in_.ok() || !in_.fits(in_.position(), len)) return fail("truncated");
        const auto bytes = in_.bytes(len);
        return lossy_utf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    Result<Descriptor> descriptor() {
        // The top descriptor raises the depth to 1; level 64 still passes and 65 fails. Only the
        // success path lowers it again, which is enough because a Reader is not used after a
        // failure.
        if (++depth_ > kMaxDescriptorDepth) return fail("nested too deeply");
        Descriptor d;
        // The display name is read only to move past it.
        ORVANE_TRY(unicode_string());
        auto class_id = id();
        if (!class_id) return std::move(class_id).error();
        d.class_id = std::move(*class_id);
        const uint32_t count = u32();
        if (!in_.ok()) return fail("truncated");
        // The count comes from the data and is not trusted for allocation. One that is too large
        // ends in "truncated" once the bytes run out, since an item cannot be read from nothing.
        // Repeated keys are kept in file order, which the first-match lookups depend on.
        for (uint32_t i = 0; i < count; ++i) {
            auto key = id();
            if (!key) return std::move(key).error();
            auto value = desc_value();
            if (!value) return std::move(value).error();
            d.items.push_back(DescItem{std::move(*key), std::move(*value)});
        }
        --depth_;
        return d;
    }

    Result<DescValue> desc_value() {
        const std::optional<Code> type = code();
        if (!type) return fail("truncated");
        const Code& t = *type;
        if (is(t, "Objc") || is(t, "GlbO")) {
            auto d = descriptor();
            if (!d) return std::move(d).error();
            return DescValue::object(std::move(*d));
        }
        if (is(t, "VlLs")) return list();
        // The number is read first and tested afterwards: checked() looks at the reader's state
        // and discards the value if the read ran past the end.
        if (is(t, "doub")) return checked(DescValue::number(in_.f64_be()));
        if (is(t, "UntF")) {
            // The unit code is dropped, so 50 percent and 50 degrees both arrive as a plain 50;
            // the caller must know the unit from the key.
            in_.skip(4);
            return checked(DescValue::unit_float(in_.f64_be()));
        }
        if (is(t, "long")) return checked(DescValue::integer(in_.i32_be()));
        if (is(t, "comp")) return checked(DescValue::integer(in_.i64_be()));
        if (is(t, "bool")) return checked(DescValue::boolean(in_.u8() != 0));
        if (is(t, "TEXT")) {
            auto s = unicode_string();
            if (!s) return std::move(s).error();
            return DescValue::text(std::move(*s));
        }
        if (is(t, "enum")) {
            // The enumeration's type identifier is consumed but not kept; only its value reaches
            // the tree.
            ORVANE_TRY(id());
            auto v = id();
            if (!v) return std::move(v).error();
            return DescValue::enumeration(std::move(*v));
        }
        if (is(t, "type") || is(t, "GlbC")) {
            // Nothing of the class is kept, but both parts must be consumed for the next item to
            // start at the right byte.
            ORVANE_TRY(unicode_string());
            ORVANE_TRY(id());
            return DescValue::other();
        }
        if (is(t, "obj ")) return reference();
        if (is(t, "tdta") || is(t, "alis") || is(t, "Pth ")) {
            const uint32_t n = in_.u32_be();
            if (!in_.ok() || !in_.fits(in_.position(), n)) return fail("truncated");
            in_.skip(n);
            return DescValue::other();
        }
        // A type code is not followed by a general length, so an unknown payload cannot be skipped
        // and the whole parse has to stop.
        return fail("unknown descriptor value");
    }

    CoreError error(std::string_view reason) const { return descriptor_error(prefix_, reason); }

private:
    CoreError fail(std::string_view reason) const { return error(reason); }

    uint32_t u32() { return in_.u32_be(); }

    std::optional<Code> code() {
        const auto bytes = in_.bytes(4);
        if (!in_.ok()) return std::nullopt;
        Code c;
        std::memcpy(c.data(), bytes.data(), 4);
        return c;
    }

    Result<DescValue> checked(DescValue v) {
        if (!in_.ok()) return fail("truncated");
        return v;
    }

    Result<DescValue> list() {
        if (++depth_ > kMaxDescriptorDepth) return fail("nested too deeply");
        const uint32_t count = u32();
        if (!in_.ok()) return fail("truncated");
        DescValue::List elements;
        for (uint32_t i = 0; i < count; ++i) {
            // Elements have no key, only a type code and payload, and may differ in type within
            // one list.
            auto v = desc_value();
            if (!v) return std::move(v).error();
            elements.push_back(std::move(*v));
        }
        --depth_;
        return DescValue::list(std::move(elements));
    }

    // Reduces a reference to the value of its "Enmr" part; the other forms are consumed, each in
    // its own layout. With several "Enmr" parts the last one wins, and a reference without one,
    // even an empty one, becomes an "other" value.
    Result<DescValue> reference() {
        const uint32_t count = u32();
        if (!in_.ok()) return fail("truncated");
        std::optional<std::string> enum_value;
        for (uint32_t i = 0; i < count; ++i) {
            const std::optional<Code> kind = code();
            if (!kind) return fail("truncated");
            const Code& k = *kind;
            if (is(k, "Clss")) {
                ORVANE_TRY(unicode_string());
                ORVANE_TRY(id());
            } else if (is(k, "Enmr")) {
                ORVANE_TRY(unicode_string());
                ORVANE_TRY(id());
                ORVANE_TRY(id());
                // Third identifier of the form: the two before it are dropped and this one is the
                // value.
                auto v = id();
                if (!v) return std::move(v).error();
                enum_value = std::move(*v);
            } else if (is(k, "Idnt") || is(k, "indx")) {
                u32();
                if (!in_.ok()) return fail("truncated");
            } else if (is(k, "name")) {
                ORVANE_TRY(unicode_string());
                ORVANE_TRY(id());
                ORVANE_TRY(unicode_string());
            } else if (is(k, "prop")) {
                ORVANE_TRY(unicode_string());
                ORVANE_TRY(id());
                ORVANE_TRY(id());
            } else if (is(k, "rele")) {
                ORVANE_TRY(unicode_string());
                ORVANE_TRY(id());
                u32();
                if (!in_.ok()) return fail("truncated");
            } else {
                return fail("unknown reference");
            }
        }
        if (enum_value) return DescValue::enumeration(std::move(*enum_value));
        return DescValue::other();
    }

    // Held by reference, like the characters behind prefix_, so both must outlive the Reader.
    ByteReader& in_;
    std::string_view prefix_;
    int depth_ = 0;
};

}  // namespace

CoreError descriptor_error(std::string_view prefix, std::string_view reason) {
    return CoreError::format(std::string(prefix) + std::string(reason));
}

Result<std::string> read_unicode_string(ByteReader& in, std::string_view prefix) {
    return Reader(in, prefix).unicode_string();
}

Result<std::string> read_byte_string(ByteReader& in, std::string_view prefix) {
    return Reader(in, prefix).byte_string();
}

Result<std::string> read_id(ByteReader& in, std::string_view prefix) { return Reader(in, prefix).id(); }

Result<Descriptor> read_descriptor(ByteReader& in, std::string_view prefix) {
    return Reader(in, prefix).descriptor();
}

Result<DescValue> read_desc_value(ByteReader& in, std::string_view prefix) {
    return Reader(in, prefix).desc_value();
}

Result<Descriptor> parse_asl_descriptor(std::span<const uint8_t> block, std::string_view prefix) {
    // Must come before the subspan, which is undefined for an offset past the end. A block of
    // exactly 8 bytes gets through here and fails as truncated in read_descriptor.
    if (block.size() < 8) return descriptor_error(prefix, "truncated");
    ByteReader in(block.subspan(8));
    return read_descriptor(in, prefix);
}

}  // namespace orvane
