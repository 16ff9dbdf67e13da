#include "presentation/splash/viewModel/splash_state.h"

QString splashStateText(const SplashState& state)
{
    if (const auto* success = std::get_if<SplashSuccess>(&state))
        return QStringLiteral("SplashState.success(route: %1)").arg(success->route);
    return QStringLiteral("SplashState.initial()");
}
