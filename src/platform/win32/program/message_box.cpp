#include "platform/program.h"
#include "platform/win32/windows_includes.h"

namespace seedcraft::platform {
namespace {

// The static control of a standard message box that holds its text.
constexpr int kMessageTextId = 0xFFFF;

thread_local HHOOK hook = nullptr;
thread_local std::optional<std::u16string>* captured = nullptr;

BOOL CALLBACK TakeText(HWND child, LPARAM) {
    if (GetDlgCtrlID(child) != kMessageTextId) return TRUE;
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(child)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(child, text.data(), static_cast<int>(text.size()))));
    *captured = std::u16string(text.begin(), text.end());
    return FALSE;
}

// Runs after the box's dialog procedure has filled in its controls and before
// the box is first drawn, so ending it here means it never appears.
LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && captured != nullptr && !captured->has_value()) {
        const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (message->message == WM_INITDIALOG) {
            EnumChildWindows(message->hwnd, TakeText, 0);
            // A box laid out differently stays up for the user to read.
            if (captured->has_value()) EndDialog(message->hwnd, IDOK);
        }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

std::optional<std::u16string> CaptureMessageBox(const std::function<void()>& action) {
    std::optional<std::u16string> text;
    // Undone however `action` ends, so that no later box on this thread is
    // caught or written to a result that is gone.
    struct Capture {
        explicit Capture(std::optional<std::u16string>& into) {
            captured = &into;
            hook = SetWindowsHookExW(WH_CALLWNDPROCRET, AfterMessage, nullptr, GetCurrentThreadId());
        }
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        ~Capture() {
            if (hook != nullptr) UnhookWindowsHookEx(hook);
            hook = nullptr;
            captured = nullptr;
        }
    };
    {
        const Capture capture(text);
        action();
    }
    return text;
}

}  // namespace seedcraft::platform
