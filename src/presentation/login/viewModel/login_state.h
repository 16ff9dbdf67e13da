#pragma once

#include "domain/models/pos_user.h"

#include <QString>

#include <optional>
#include <variant>

struct LoginInitial {
    bool operator==(const LoginInitial&) const = default;
};
struct LoginLoading {
    bool operator==(const LoginLoading&) const = default;
};
struct LoginSuccess {
    PosUser user;
    bool operator==(const LoginSuccess&) const = default;
};
struct LoginError {
    QString message;
    bool operator==(const LoginError&) const = default;
};
struct LoginValidationError {
    std::optional<QString> emailError;
    std::optional<QString> passwordError;
    bool operator==(const LoginValidationError&) const = default;
};

using LoginState = std::variant<LoginInitial, LoginLoading, LoginSuccess, LoginError, LoginValidationError>;

QString toString(const LoginState& state);
