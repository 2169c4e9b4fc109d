/*
 * Wraps the request callback kept in the plug-in state into function objects that ask a question
 * or confirm a replacement. HostAsker and HostReplaceConfirmer load the callback once, wide before
 * ANSI, and capture the pointer, so an object already made keeps its callback even if the state
 * changes. The plug-in number is read later, at each request. Every request builds its own
 * writable buffers, and the ANSI variants convert on the way in and, for an answer, on the way
 * out.
 */
#include "host/ask_user.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "abi/plugin_state.h"
#include "platform/platform.h"

namespace seedcraft {

namespace {

// Room for the user's answer, terminator included.
constexpr std::size_t kAnswerUnits = 1024;
// The ANSI form of an answer: up to two bytes a character.
constexpr std::size_t kAnsiAnswerBytes = 2 * kAnswerUnits;

// The box is titled with the name of the file being made; its text is the
// label, so that a host (or a script driving one) knows what it answers.
std::u16string FileNameOf(const std::u16string& path) {
    // Both separators count, so "a\b/c.txt" gives "c.txt". A path that ends in a separator gives
    // an empty name.
    const std::size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// `answer` goes both ways: it comes in as the text the box starts with and is replaced only when
// the user answers. Cancelling leaves it as it was.
AskOutcome AskWide(abi::RequestProcW request, const Question& question, const std::u16string& targetPath,
                   std::u16string& answer) {
    // The callback takes pointers to writable text, so it gets copies and the question's own label
    // stays out of its reach.
    std::u16string title = FileNameOf(targetPath);
    std::u16string text = question.label;
    std::vector<char16_t> buffer(kAnswerUnits, u'\0');
    // At most 1023 of the 1024 units are filled, so the zero-filled buffer still ends in a
    // terminator when a longer default is cut.
    std::copy_n(answer.begin(), std::min(answer.size(), kAnswerUnits - 1), buffer.begin());
    const int pluginNumber = abi::GetPluginState().pluginNumber.load(std::memory_order_relaxed);
    const int answered =
        request(pluginNumber, abi::kRequestFreeText, reinterpret_cast<abi::HostWideChar*>(title.data()),
                reinterpret_cast<abi::HostWideChar*>(text.data()), reinterpret_cast<abi::HostWideChar*>(buffer.data()),
                static_cast<int>(kAnswerUnits));
    if (answered == 0) return AskOutcome::Cancelled;
    // A host that forgets the terminator is held to the buffer's end.
    buffer.back() = u'\0';
    // Assigned from a pointer, so the answer ends at the first NUL and the unused rest of the
    // buffer stays out of it.
    answer.assign(buffer.data());
    return AskOutcome::Answered;
}

// The same exchange as AskWide through the system ANSI code page, so characters that page lacks do
// not survive the trip. The size passed to the host counts bytes here: 2048, against 1024 units in
// the wide call.
AskOutcome AskAnsi(abi::RequestProc request, const Question& question, const std::u16string& targetPath,
                   std::u16string& answer) {
    std::vector<char> title(kAnsiAnswerBytes);
    std::vector<char> text(kAnsiAnswerBytes);
    std::vector<char> buffer(kAnsiAnswerBytes, '\0');
    platform::WideToAnsi(FileNameOf(targetPath), title.data(), title.size());
    platform::WideToAnsi(question.label, text.data(), text.size());
    platform::WideToAnsi(answer, buffer.data(), buffer.size());
    const int pluginNumber = abi::GetPluginState().pluginNumber.load(std::memory_order_relaxed);
    const int answered = request(pluginNumber, abi::kRequestFreeText, title.data(), text.data(), buffer.data(),
                                 static_cast<int>(buffer.size()));
    // Returning before the conversion back keeps the caller's `answer` unchanged on a cancel.
    if (answered == 0) return AskOutcome::Cancelled;
    buffer.back() = '\0';
    answer = platform::AnsiToWide(buffer.data());
    return AskOutcome::Answered;
}

// What the Yes/No box says, in the host's terms.
std::u16string ReplaceQuestion(const std::u16string& path) {
    return u"The file \u201C" + FileNameOf(path) + u"\u201D exists. Replace it?";
}

// Any nonzero reply counts as yes; zero means the file is not to be replaced.
bool ConfirmWide(abi::RequestProcW request, const std::u16string& path) {
    std::u16string title = FileNameOf(path);
    std::u16string text = ReplaceQuestion(path);
    // A host that writes an answer anyway has room for one.
    std::vector<char16_t> unused(kAnswerUnits, u'\0');
    const int pluginNumber = abi::GetPluginState().pluginNumber.load(std::memory_order_relaxed);
    return request(pluginNumber, abi::kRequestYesNo, reinterpret_cast<abi::HostWideChar*>(title.data()),
                   reinterpret_cast<abi::HostWideChar*>(text.data()), reinterpret_cast<abi::HostWideChar*>(unused.data()),
                   static_cast<int>(kAnswerUnits)) != 0;
}

bool ConfirmAnsi(abi::RequestProc request, const std::u16string& path) {
    std::vector<char> title(kAnsiAnswerBytes);
    std::vector<char> text(kAnsiAnswerBytes);
    std::vector<char> unused(kAnsiAnswerBytes, '\0');
    platform::WideToAnsi(FileNameOf(path), title.data(), title.size());
    platform::WideToAnsi(ReplaceQuestion(path), text.data(), text.size());
    const int pluginNumber = abi::GetPluginState().pluginNumber.load(std::memory_order_relaxed);
    return request(pluginNumber, abi::kRequestYesNo, title.data(), text.data(), unused.data(),
                   static_cast<int>(unused.size())) != 0;
}

}  // namespace

ConfirmReplace HostReplaceConfirmer() {
    const abi::PluginState& state = abi::GetPluginState();
    if (const abi::RequestProcW wide = state.wideRequest.load(std::memory_order_relaxed)) {
        return [wide](const std::u16string& path) { return ConfirmWide(wide, path); };
    }
    if (const abi::RequestProc ansi = state.ansiRequest.load(std::memory_order_relaxed)) {
        return [ansi](const std::u16string& path) { return ConfirmAnsi(ansi, path); };
    }
    // With neither callback registered the result is default-constructed, which stands for having
    // no box to show; the caller has to allow for that before calling it.
    return ConfirmReplace();
}

AskUser HostAsker() {
    const abi::PluginState& state = abi::GetPluginState();
    if (const abi::RequestProcW wide = state.wideRequest.load(std::memory_order_relaxed)) {
        return [wide](const Question& question, const std::u16string& targetPath, std::u16string& answer) {
            return AskWide(wide, question, targetPath, answer);
        };
    }
    if (const abi::RequestProc ansi = state.ansiRequest.load(std::memory_order_relaxed)) {
        return [ansi](const Question& question, const std::u16string& targetPath, std::u16string& answer) {
            return AskAnsi(ansi, question, targetPath, answer);
        };
    }
    return AskUser();
}

}  // namespace seedcraft
