#include "host_platform.h"

namespace
{
class DefaultHostPlatform final : public HostPlatform
{
public:
    void attachConsole() override {}
    void initialize() override {}
    void shutdown() override {}
    void applyTitleBarTheme(std::uintptr_t) override {}
    void handleNativeMessage(const void*) override {}
};
} // namespace

std::unique_ptr<HostPlatform> createHostPlatform()
{
    return std::make_unique<DefaultHostPlatform>();
}
