#include "console.h"

#include <cstdio>

#include "exit_status.h"
#include "platform/common/utf8.h"
#include "platform/platform.h"
#include "platform/program.h"
#include "platform/surrogates.h"

namespace seedcraft {

namespace {

struct StreamState {
    bool failed = false;
    std::uint32_t code = 0;
};
StreamState outState;
bool outFailureReported = false;
StreamState errState;

void Write(std::FILE* stream, StreamState& state, std::string_view text) {
    if (state.failed || text.empty()) return;
    // Flushed at once, so that a failure is met where it happens and its
    // reason is still the thread's last error.
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::fflush(stream) != 0) {
        state.failed = true;
        state.code = platform::GetLastErrorCode();
    }
}

// One escape of ShownName, or nothing for a character that shows as itself.
std::optional<std::string> Escape(char16_t c) {
    switch (c) {
        case u'\n': return "\\n";
        case u'\t': return "\\t";
        case u'\r': return "\\r";
        case u'\\': return "\\\\";
        case u'\'': return "\\'";
        default: break;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (c < 0x20 || c == 0x7F) return std::string("\\x") + kHex[c >> 4] + kHex[c & 0xF];
#ifndef _WIN32
    if (platform::IsHeldByte(c)) {
        const unsigned byte = c - platform::kHeldByteBase;
        return std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
    }
#endif
    // C1 controls, and on Windows a lone half of a surrogate pair.
    if ((c >= 0x80 && c <= 0x9F) || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::string("\\u") + kHex[c >> 12] + kHex[(c >> 8) & 0xF] + kHex[(c >> 4) & 0xF] + kHex[c & 0xF];
    }
    return std::nullopt;
}

bool IsPairAt(std::u16string_view text, std::size_t i) {
    return i + 1 < text.size() && platform::IsHighSurrogate(text[i]) && platform::IsLowSurrogate(text[i + 1]);
}

}  // namespace

// A name whose bytes are not UTF-8 shows each stray byte as \xE9, which any
// terminal and any JSON reader can show.
std::string ToUtf8(std::u16string_view text) { return platform::utf8::Encode(platform::ReadableName(text)); }
std::u16string FromUtf8(std::string_view bytes) { return platform::utf8::DecodeLenient(bytes); }

std::u16string ShortenedInMiddle(std::u16string_view text, std::size_t most) {
    if (text.size() <= most) return std::u16string(text);
    std::size_t head = (most - 1) / 2;
    std::size_t tail = text.size() - (most - 1 - head);
    // Never half of a surrogate pair on either side of the cut.
    if (head > 0 && platform::IsHighSurrogate(text[head - 1])) --head;
    if (tail < text.size() && platform::IsLowSurrogate(text[tail])) ++tail;
    return std::u16string(text.substr(0, head)) + u"\u2026" + std::u16string(text.substr(tail));
}

bool NeedsQuoting(std::u16string_view name) {
    // A name that starts as a quoted one would read as one.
    if (name.substr(0, 2) == u"$'") return true;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (IsPairAt(name, i)) {
            ++i;
            continue;
        }
        const char16_t c = name[i];
        if (c != u'\\' && c != u'\'' && Escape(c)) return true;
    }
    return false;
}

std::string ShownName(std::u16string_view name) {
    if (!NeedsQuoting(name)) return ToUtf8(name);
    std::string out = "$'";
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (IsPairAt(name, i)) {
            out += platform::utf8::Encode(name.substr(i, 2));
            ++i;
        } else if (const std::optional<std::string> escaped = Escape(name[i])) {
            out += *escaped;
        } else {
            out += platform::utf8::Encode(name.substr(i, 1));
        }
    }
    return out + "'";
}

std::string Quoted(std::u16string_view text) {
    return NeedsQuoting(text) ? ShownName(text) : "'" + ToUtf8(text) + "'";
}

void Out(std::string_view text) { Write(stdout, outState, text); }
void Out(std::u16string_view text) { Out(std::string_view(ToUtf8(text))); }

void Err(std::string_view text) { Write(stderr, errState, text); }
void Err(std::u16string_view text) { Err(std::string_view(ToUtf8(text))); }

std::optional<std::uint32_t> StdoutFailure() {
    if (!outState.failed) return std::nullopt;
    return outState.code;
}

void OutputFailureReported() { outFailureReported = true; }

int FinishOutput(int status) {
    Write(stdout, outState, {});
    if (!outState.failed && std::fflush(stdout) != 0) {
        outState.failed = true;
        outState.code = platform::GetLastErrorCode();
    }
    const bool readerGone = outState.failed && platform::IsClosedPipe(outState.code);
    if (outState.failed && !readerGone && !outFailureReported) {
        Err("seedcraft: cannot write to standard output (" +
            (outState.code != 0 ? ToUtf8(platform::SystemErrorText(outState.code)) : std::string("write error")) +
            ")\n");
    }
    if (std::fflush(stderr) != 0) errState.failed = true;
    if (status != kExitSuccess || readerGone) return status;
    return outState.failed || errState.failed ? kExitOutputError : status;
}

}  // namespace seedcraft
