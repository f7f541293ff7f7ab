/*
 * Asks a question on the Windows console itself and reads one line back as UTF-8, optionally with
 * echo turned off. UTF-8 and UTF-16 are converted by the two helpers. It returns nothing when no
 * console can be opened, the prompt cannot be written, or input ends before a newline; the console
 * mode is put back afterwards.
 */
#include "platform/terminal.h"

#include "platform/windows/win32.h"

namespace tav::platform {

namespace {

std::string utf8Of(const std::wstring& text) {
    if (text.empty()) return {};
    // The first call, with no output buffer, returns the size needed, and the second fills the
    // string; if the text cannot be converted, the size is 0 and the result is empty.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                          nullptr);
    return out;
}

std::wstring wideOf(const std::string& text) {
    if (text.empty()) return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

}  // namespace

// The console itself (CONIN$, CONOUT$), not standard input, which a pipe may hold.
std::optional<std::string> askOnTerminal(const std::string& prompt, bool echo) {
    win::Handle in(::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr));
    win::Handle out(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
    DWORD saved = 0;
    // The mode is saved before it is changed so that it can be restored; GetConsoleMode fails when
    // the handle is no console.
    if (!in.valid() || !out.valid() || !::GetConsoleMode(in.get(), &saved)) return std::nullopt;
    // Line input stays on because the console allows echo to be turned off only with line mode.
    if (!echo) ::SetConsoleMode(in.get(), (saved | ENABLE_LINE_INPUT) & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    const std::wstring shown = wideOf(prompt);
    DWORD written = 0;
    std::optional<std::string> line;
    if (::WriteConsoleW(out.get(), shown.data(), static_cast<DWORD>(shown.size()), &written, nullptr)) {
        std::wstring text;
        wchar_t c = 0;
        DWORD got = 0;
        bool ended = false;
        // Reads one UTF-16 unit at a time up to "\n"; a failed read or a zero count before then
        // leaves line empty.
        while (::ReadConsoleW(in.get(), &c, 1, &got, nullptr) && got == 1) {
            if (c == L'\n') {
                ended = true;
                break;
            }
            text += c;
        }
        if (ended) {
            // A console line ends in "\r\n", so the "\r" is dropped.
            if (!text.empty() && text.back() == L'\r') text.pop_back();
            line = utf8Of(text);
        }
    }
    if (!echo) {
        ::SetConsoleMode(in.get(), saved);
        // The Enter that was not shown still ends the line on the screen.
        ::WriteConsoleW(out.get(), L"\r\n", 2, &written, nullptr);
    }
    return line;
}

}  // namespace tav::platform
