#include "windows_host_platform.h"

#include <windows.h>

#include <dwmapi.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace
{
// Immersive dark mode attribute; older SDK headers do not name it.
constexpr DWORD kImmersiveDarkModeAttribute = 20;
constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Points a standard stream at the new console, or at standard output's
// descriptor when the console cannot be opened.
void reopenOnConsole(FILE* stream)
{
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0)
        _dup2(_fileno(stdout), _fileno(stream));
}
} // namespace

void WindowsHostPlatform::attachConsole()
{
    if (::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!::IsDebuggerPresent() || !::AllocConsole())
        return;
    reopenOnConsole(stdout);
    reopenOnConsole(stderr);
    std::ios::sync_with_stdio();
}

void WindowsHostPlatform::initialize()
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void WindowsHostPlatform::shutdown()
{
    ::CoUninitialize();
}

std::optional<bool> WindowsHostPlatform::prefersDarkTitleBar()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status = ::RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme",
                                          RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value == 0;
}

void WindowsHostPlatform::applyTitleBarTheme(std::uintptr_t nativeWindow)
{
    const std::optional<bool> dark = prefersDarkTitleBar();
    if (!dark)
        return;
    const BOOL enable = *dark ? TRUE : FALSE;
    ::DwmSetWindowAttribute(reinterpret_cast<HWND>(nativeWindow), kImmersiveDarkModeAttribute, &enable,
                            sizeof(enable));
}

void WindowsHostPlatform::handleNativeMessage(const void* message)
{
    const auto* msg = static_cast<const MSG*>(message);
    if (msg && msg->message == WM_DWMCOLORIZATIONCOLORCHANGED)
        applyTitleBarTheme(reinterpret_cast<std::uintptr_t>(msg->hwnd));
}

std::unique_ptr<HostPlatform> createHostPlatform()
{
    return std::make_unique<WindowsHostPlatform>();
}
