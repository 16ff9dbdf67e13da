#pragma once

#include <QString>

#include <variant>

struct SplashInitial {
    bool operator==(const SplashInitial&) const = default;
};

struct SplashSuccess {
    QString route;
    bool operator==(const SplashSuccess&) const = default;
};

using SplashState = std::variant<SplashInitial, SplashSuccess>;

// "SplashState.initial()", "SplashState.success(route: /home)".
QString splashStateText(const SplashState& state);
