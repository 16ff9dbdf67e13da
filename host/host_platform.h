#pragma once

#include <cstdint>
#include <memory>

// What the host program needs from the operating system beyond Qt: a console
// for diagnostics, COM, and the title bar's light/dark theme. Windows has the
// real thing (host/windows/); elsewhere every operation does nothing.
class HostPlatform
{
public:
    virtual ~HostPlatform() = default;

    // Attach to the parent process's console so diagnostics are visible when
    // started from a terminal.
    virtual void attachConsole() = 0;
    virtual void initialize() = 0;
    virtual void shutdown() = 0;

    // nativeWindow is the top-level window's native handle.
    virtual void applyTitleBarTheme(std::uintptr_t nativeWindow) = 0;

    // Offered every native message of the window; re-applies the title-bar
    // theme when the desktop's colourisation changes.
    virtual void handleNativeMessage(const void* message) = 0;
};

std::unique_ptr<HostPlatform> createHostPlatform();
