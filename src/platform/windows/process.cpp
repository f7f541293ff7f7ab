#include "platform/process.h"

#include <cstdlib>
#include <string>

#include "platform/windows/win32.h"

namespace tav::platform {

namespace fs = std::filesystem;

namespace {

bool isFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

// Started detached, with no console of ours, and not waited for; its handles are let go at
// once, so nothing of it lingers in this process.
bool startProgram(const fs::path& program) {
    if (!isFile(program)) return false;
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                          DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &started))
        return false;
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return true;
}

// PATH's folders are separated by ";", and a bare name is found with any of PATHEXT's endings
// (".EXE" and the others), as the command prompt finds it.
std::optional<fs::path> findOnPath(std::string_view name) {
    if (name.empty() || name.find_first_of("/\\:") != std::string_view::npos) return std::nullopt;
    const wchar_t* path = ::_wgetenv(L"PATH");
    if (path == nullptr) return std::nullopt;
    const wchar_t* pathext = ::_wgetenv(L"PATHEXT");
    std::vector<std::wstring> endings{L""};
    std::wstring_view exts = pathext != nullptr ? pathext : L".COM;.EXE;.BAT;.CMD";
    while (!exts.empty()) {
        const std::size_t semicolon = exts.find(L';');
        if (semicolon != 0) endings.emplace_back(exts.substr(0, semicolon));
        if (semicolon == std::wstring_view::npos) break;
        exts.remove_prefix(semicolon + 1);
    }
    std::wstring_view rest = path;
    const fs::path bare{std::string(name)};
    while (true) {
        const std::size_t semicolon = rest.find(L';');
        const std::wstring_view folder = rest.substr(0, semicolon);
        if (!folder.empty()) {
            for (const std::wstring& ending : endings) {
                fs::path candidate = fs::path(folder) / bare;
                candidate += ending;
                if (isFile(candidate)) return candidate;
            }
        }
        if (semicolon == std::wstring_view::npos) return std::nullopt;
        rest.remove_prefix(semicolon + 1);
    }
}

void* loadLibrary(const char* name, std::string& error) {
    HMODULE library = ::LoadLibraryA(name);
    if (library == nullptr) error = std::string(name) + ": error " + std::to_string(::GetLastError());
    return reinterpret_cast<void*>(library);
}

void* librarySymbol(void* library, const char* symbol) {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), symbol));
}

}  // namespace tav::platform
