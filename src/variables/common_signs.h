// The signs most texts are made of, for both engines (the one over whole
// UTF-16 texts and the one over streams of UTF-8 bytes or UTF-16 units): a
// token or the parent folder's name whose value was made before, the name
// resolved last, a "$" that starts nothing, "%%", and a "%" name too long
// for any variable; the literal runs between them copied sixteen bytes at a
// time. The signs of 64 units are found at once and taken one by one from
// their bits, so no sign waits for the work of the one before: a search
// from where that work ended would make every sign wait for its loads. The
// loop stops before anything else and where the text or the room runs
// short; the engines' general rules go on from there and give the same output.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

#include "platform/common/byte_scan.h"
#include "variables/questions.h"
#include "variables/tokens.h"

namespace seedcraft {

// A value that goes out with one store: its units padded with zeros to a
// block of sixteen bytes. Not `ready`: not made yet, or too long for a block.
template <typename Unit>
struct BlockValue {
    static constexpr std::size_t kUnits = 16 / sizeof(Unit);
    Unit units[kUnits] = {};
    unsigned char size = 0;
    bool ready = false;

    // Ready with `value` when it fits a block; otherwise not ready.
    void Set(std::basic_string_view<Unit> value) {
        std::fill(std::begin(units), std::end(units), Unit(0));
        ready = value.size() <= kUnits;
        size = ready ? static_cast<unsigned char>(value.size()) : 0;
        if (ready) std::copy(value.begin(), value.end(), units);
    }
};

// What the loop inserts without asking the engine.
template <typename Unit>
struct CommonValues {
    static constexpr std::size_t kAnyNameLength = std::numeric_limits<std::size_t>::max();

    // By their place in the token table.
    BlockValue<Unit> tokens[kDollarTokenCount];
    BlockValue<Unit> parent;
    // The name resolved last, matched as written, unit for unit.
    BlockValue<Unit> lastName;
    BlockValue<Unit> lastValue;
    // A "%" name longer than this that closes in the text at hand names no
    // variable and stays as written; kAnyNameLength where any name may resolve.
    std::size_t longestName = kAnyNameLength;

    // Kept when both fit a block; otherwise the name kept before stays.
    void RememberName(std::basic_string_view<Unit> name, std::basic_string_view<Unit> value) {
        if (name.empty() || name.size() > BlockValue<Unit>::kUnits || value.size() > BlockValue<Unit>::kUnits) return;
        lastName.Set(name);
        lastValue.Set(value);
    }
};

struct CommonScan {
    std::size_t read = 0;
    std::size_t written = 0;
    // Stopped for want of room in the output, not at a sign left to the general rules.
    bool full = false;
};

// The room ScanCommonSigns wants in the output to go on with a window of
// the text: its literal runs, a value for each of its signs, and a block
// stored past the end. With less it stops, `full`.
template <typename Unit>
constexpr std::size_t CommonSignsRoom() {
    return 64 + 65 * (16 / sizeof(Unit));
}

// Scans `data` into `out` (`room` units) for as long as it meets only what
// `values` answers.
template <typename Unit>
CommonScan ScanCommonSigns(const Unit* data, std::size_t size, Unit* out, std::size_t room,
                           const CommonValues<Unit>& values) {
    CommonScan scan;
#if defined(SC_VECTORS_INLINE)
    namespace sse2 = byte_scan::sse2;
    using View = std::basic_string_view<Unit>;
    using Units = std::make_unsigned_t<Unit>;
    constexpr std::size_t kBlock = 16 / sizeof(Unit);
    constexpr std::size_t kWindow = 64;
    // What deciding a sign reads after it: the longest word, and a whole
    // block for the comparisons made with one load.
    constexpr std::size_t kAfterSign = 1 + kLongestDollarWord + kBlock;
    constexpr std::size_t kWindowRoom = CommonSignsRoom<Unit>();
    // A literal run of `count` units, stored by whole blocks: up to a block
    // beyond it is read and written, which the callers leave room for.
    const auto copyRun = [](Unit* to, const Unit* from, std::size_t count) {
        // Most runs between signs fit one block: that one is stored whatever the run.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), sse2::Load(from));
        for (std::size_t q = kBlock; q < count; q += kBlock) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + q), sse2::Load(from + q));
        }
    };
    const auto store = [](Unit* to, const Unit* block) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), sse2::Load(block));
    };

    if (size < kWindow + kAfterSign) return scan;
    // In locals: a store through `out` may alias anything (bytes do).
    const std::size_t longest = values.longestName;
    const bool named = values.lastName.ready;
    const std::size_t nameSize = values.lastName.size;
    const unsigned nameMask = (1u << (nameSize * sizeof(Unit))) - 1;
    const __m128i name = sse2::Load(values.lastName.units);
    const __m128i nameValue = sse2::Load(values.lastValue.units);
    const std::size_t nameValueSize = values.lastValue.size;
    const bool parent = values.parent.ready;
    const __m128i parentValue = sse2::Load(values.parent.units);
    const std::size_t parentSize = values.parent.size;

    std::size_t i = 0, o = 0;
    for (std::size_t p = 0; p + kWindow + kAfterSign <= size;) {
        if (room - o < kWindowRoom) {
            scan.full = true;
            goto done;
        }
        // Each sign in turn from the window's bits: what one does to `i` does
        // not hold up the next one's reading.
        for (std::uint64_t signs = sse2::SignsOf64Units(data + p); signs != 0; signs &= signs - 1) {
            const std::size_t s = p + static_cast<std::size_t>(std::countr_zero(signs));
            // Inside what the sign before took: a name's closing "%", a long name.
            if (s < i) continue;
            const std::size_t run = s - i;
            copyRun(out + o, data + i, run);
            o += run;
            i = s;
            const Unit* rest = data + s + 1;
            if (data[s] == Unit('%')) {
                if (named && rest[nameSize] == Unit('%') &&
                    (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sse2::Load(rest), name))) & nameMask) ==
                        nameMask) {
                    // The name holds no "%", so the one after it closes it.
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), nameValue);
                    o += nameValueSize;
                    i = s + nameSize + 2;
                } else if (rest[0] == Unit('%')) {
                    out[o++] = Unit('%');
                    i = s + 1;
                } else {
                    if (longest == CommonValues<Unit>::kAnyNameLength || IsQuestionMark(rest[0])) goto done;
                    std::size_t close = size;
                    if constexpr (sizeof(Unit) == 1) {
                        if (const char* found = byte_scan::FindByte(rest, size - s - 1, '%')) {
                            close = static_cast<std::size_t>(found - data);
                        }
                    } else {
                        close = byte_scan::Find16(data, s + 1, size, u'%');
                    }
                    if (close == size || close - s - 1 <= longest) goto done;
                    // A name too long for the room goes the general way, which writes it past the buffer.
                    const std::size_t written = close - s + 1;
                    if (room - o < written) goto done;
                    if (written >= kBlock) {
                        for (std::size_t q = 0; q + kBlock < written; q += kBlock) store(out + o + q, data + s + q);
                        store(out + o + written - kBlock, data + s + written - kBlock);
                    } else {
                        std::memcpy(out + o, data + s, written * sizeof(Unit));
                    }
                    o += written;
                    i = close + 1;
                    if (room - o < kWindowRoom) {
                        scan.full = true;
                        goto done;
                    }
                }
            } else {
                std::size_t length = 0;
                int token = -1;
                if (static_cast<Units>(rest[0]) == 'P' && StartsWithParentFolderName(View(rest, kLongestDollarWord))) {
                    if (!parent) goto done;
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), parentValue);
                    o += parentSize;
                    i = s + 1 + kLongestDollarWord;
                } else if ((token = DollarTokenAt(rest, length)) >= 0) {
                    const BlockValue<Unit>& value = values.tokens[token];
                    if (!value.ready) goto done;
                    store(out + o, value.units);
                    o += value.size;
                    i = s + 1 + length;
                } else {
                    // A date form's "[" is the general rules' to read.
                    if (rest[0] == Unit('[')) goto done;
                    out[o++] = Unit('$');
                    i = s + 1;
                }
            }
        }
        if (i < p + kWindow) {
            const std::size_t run = p + kWindow - i;
            copyRun(out + o, data + i, run);
            o += run;
            i += run;
        }
        // A word that ran into the next window leaves its start there to be
        // skipped; a long name's end may lie windows away.
        p = i - p < 2 * kWindow ? p + kWindow : i;
    }
done:
    scan.read = i;
    scan.written = o;
#else
    (void)data;
    (void)size;
    (void)out;
    (void)room;
    (void)values;
#endif
    return scan;
}

}  // namespace seedcraft
