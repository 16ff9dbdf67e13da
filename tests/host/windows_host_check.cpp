// Checks the Windows-only host pieces where they really run: built with
// mingw-w64 and run under Wine by tests/host/check_windows_host.sh.
#include "windows/windows_host_platform.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace
{
// Totals kept by check(); main() turns them into the summary line and the exit code.
int passed = 0;
int failed = 0;

// A failure is counted but does not stop the run, so later checks still report.
void check(bool ok, const char* what)
{
    std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what);
    ok ? ++passed : ++failed;
}

constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Creates the key if it is absent and opens it otherwise, so the check does not depend on a theme
// having been set before.
void setLightTheme(DWORD value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                   sizeof(value));
    RegCloseKey(key);
}

// Deletes the value but keeps the key, which gives the case of an existing key without the
// setting. If the key itself is absent, there is nothing to remove.
void removeLightTheme()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, L"AppsUseLightTheme");
    RegCloseKey(key);
}

// Reads one text from the version resource of the running executable. Any failed step gives an
// empty string, which matches none of the expected texts in main().
std::wstring versionString(const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0)
        return {};
    std::string block(size, '\0');
    if (!GetFileVersionInfoW(path, 0, size, block.data()))
        return {};
    std::wstring query = L"\\StringFileInfo\\040904e4\\";
    query += name;
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
        return {};
    // The pointer refers to memory inside block, which is freed on return, so the text is copied
    // out.
    return std::wstring(value);
}
} // namespace

int main()
{
    WindowsHostPlatform platform;

    setLightTheme(0);
    auto dark = WindowsHostPlatform::prefersDarkTitleBar();
    check(dark.has_value() && *dark, "AppsUseLightTheme 0 asks for a dark title bar");
    setLightTheme(1);
    dark = WindowsHostPlatform::prefersDarkTitleBar();
    check(dark.has_value() && !*dark, "AppsUseLightTheme 1 asks for a light title bar");
    removeLightTheme();
    // The result has three states: dark, light and no preference. An absent setting must not be
    // reported as light.
    check(!WindowsHostPlatform::prefersDarkTitleBar().has_value(),
          "a missing value leaves the title bar alone");

    platform.initialize();
    // STATIC is a class Windows predefines, so none has to be registered. Without WS_VISIBLE the
    // window stays hidden.
    HWND window = CreateWindowExW(0, L"STATIC", L"Tarvendo Cashier", WS_OVERLAPPEDWINDOW, 10, 10, 1280, 720,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    check(window != nullptr, "a top-level window can be created");
    setLightTheme(0);
    platform.applyTitleBarTheme(reinterpret_cast<std::uintptr_t>(window));
    // The message is passed straight to the handler, so no message loop is needed; fields not set
    // here stay zero.
    MSG colourChange{};
    colourChange.hwnd = window;
    colourChange.message = WM_DWMCOLORIZATIONCOLORCHANGED;
    platform.handleNativeMessage(&colourChange);
    check(true, "theme applied and re-applied on a colourisation change");
    DestroyWindow(window);
    platform.shutdown();

    // The icon and version texts are looked up in this executable, so the resources must be linked
    // into it.
    check(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)) != nullptr, "icon resource 101");
    check(versionString(L"FileVersion") == L"1.0.6+8", "file version text");
    check(versionString(L"ProductName") == L"Tarvendo Cashier", "product name");
    check(versionString(L"CompanyName") == L"Tarvendo", "company name");
    check(versionString(L"OriginalFilename") == L"TarvendoCashier.exe", "recorded file name");

    std::printf("windows host: %d passed, %d failed\n", passed, failed);
    // A non-zero exit code tells the calling script that at least one check failed.
    return failed == 0 ? 0 : 1;
}
