#pragma once

#include "../host_platform.h"

#include <optional>

// The Windows side of the host: console, COM and the title-bar theme.
// Plain Win32; no Qt, so that it can be built and checked on its own.
class WindowsHostPlatform final : public HostPlatform
{
public:
    void attachConsole() override;
    void initialize() override;
    void shutdown() override;
    void applyTitleBarTheme(std::uintptr_t nativeWindow) override;
    void handleNativeMessage(const void* message) override;

    // true = dark title bar ("AppsUseLightTheme" is 0), false = light (any
    // other value), nothing = the value cannot be read (leave the bar alone).
    static std::optional<bool> prefersDarkTitleBar();
};
