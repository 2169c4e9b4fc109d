// The C library's converter as the reference for the hand-written UTF-8 code:
// a decoder and an encoder written by others, with the strict rules (no
// overlongs, no surrogates, nothing above U+10FFFF, nothing cut short).
#pragma once

#include <iconv.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) std::abort();
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts from the start of `in` as far as it is valid: `in` is left at
    // the first byte not converted, `out` gets the bytes made; true when all
    // of `in` was converted.
    bool Run(std::string_view& in, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* from = const_cast<char*>(in.data());
        std::size_t left = in.size();
        bool whole = true;
        while (left > 0) {
            char buffer[256];
            char* to = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t result = iconv(cd_, &from, &left, &to, &room);
            out.append(buffer, static_cast<std::size_t>(to - buffer));
            if (result == static_cast<std::size_t>(-1) && to == buffer) {
                whole = false;  // EILSEQ or EINVAL with nothing converted: stuck here
                break;
            }
        }
        in = std::string_view(from, left);
        return whole;
    }

private:
    iconv_t cd_;
};

inline std::u16string Units(const std::string& littleEndian) {
    std::u16string units(littleEndian.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(littleEndian[2 * i]) |
                                         static_cast<unsigned char>(littleEndian[2 * i + 1]) << 8);
    }
    return units;
}

inline std::string LittleEndian(std::u16string_view units) {
    std::string bytes;
    for (const char16_t u : units) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}

inline Converter& FromUtf8() {
    static Converter converter("UTF-16LE", "UTF-8");
    return converter;
}

inline Converter& ToUtf8() {
    static Converter converter("UTF-8", "UTF-16LE");
    return converter;
}

// Nothing when any sequence is ill-formed.
inline std::optional<std::u16string> DecodeStrict(std::string_view bytes) {
    std::string out;
    if (!FromUtf8().Run(bytes, out)) return std::nullopt;
    return Units(out);
}

// Whether `bytes` can be completed by continuation bytes into one well-formed
// sequence. One byte is a prefix when some second byte makes it one.
inline bool IsPrefixOfSequence(std::string_view bytes) {
    std::string trial(bytes);
    if (trial.size() == 1) {
        for (int second = 0x80; second <= 0xBF; ++second) {
            if (IsPrefixOfSequence(trial + static_cast<char>(second))) return true;
        }
        return false;
    }
    for (std::size_t total = trial.size() + 1; total <= 4; ++total) {
        trial.push_back('\x80');
        if (DecodeStrict(trial)) return true;
    }
    return false;
}

// Ill-formed input with one U+FFFD for each maximal subpart: the longest
// start of a well-formed sequence, or a single byte when none starts there.
inline std::u16string DecodeLenient(std::string_view bytes) {
    std::u16string text;
    while (!bytes.empty()) {
        std::string out;
        const bool whole = FromUtf8().Run(bytes, out);
        text += Units(out);
        if (whole) break;
        std::size_t part = 1;
        for (std::size_t length = 3; length > 1; --length) {
            if (length <= bytes.size() && IsPrefixOfSequence(bytes.substr(0, length))) {
                part = length;
                break;
            }
        }
        text.push_back(u'\xFFFD');
        bytes.remove_prefix(part);
    }
    return text;
}

// A lone surrogate as U+FFFD, the rest as the C library encodes it.
inline std::string Encode(std::u16string_view units) {
    std::u16string paired(units);
    for (std::size_t i = 0; i < paired.size(); ++i) {
        const char16_t u = paired[i];
        const bool high = u >= 0xD800 && u <= 0xDBFF, low = u >= 0xDC00 && u <= 0xDFFF;
        if (high && i + 1 < paired.size() && paired[i + 1] >= 0xDC00 && paired[i + 1] <= 0xDFFF) {
            ++i;
        } else if (high || low) {
            paired[i] = u'\xFFFD';
        }
    }
    const std::string bytes = LittleEndian(paired);
    std::string_view in = bytes;
    std::string out;
    if (!ToUtf8().Run(in, out)) std::abort();
    return out;
}

}  // namespace reference
