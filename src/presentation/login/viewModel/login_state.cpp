#include "presentation/login/viewModel/login_state.h"

namespace
{
QString orNull(const std::optional<QString>& text)
{
    return text.value_or(QStringLiteral("null"));
}

QString userText(const PosUser& user)
{
    return QStringLiteral("PosUser(id: %1, firstName: %2, lastName: %3, role: %4)")
        .arg(user.id)
        .arg(user.firstName, user.lastName, user.role);
}

struct Describe {
    QString operator()(const LoginInitial&) const { return QStringLiteral("LoginState.initial()"); }
    QString operator()(const LoginLoading&) const { return QStringLiteral("LoginState.loading()"); }
    QString operator()(const LoginSuccess& s) const
    {
        return QStringLiteral("LoginState.success(user: %1)").arg(userText(s.user));
    }
    QString operator()(const LoginError& s) const
    {
        return QStringLiteral("LoginState.error(message: %1)").arg(s.message);
    }
    QString operator()(const LoginValidationError& s) const
    {
        return QStringLiteral("LoginState.validationError(emailError: %1, passwordError: %2)")
            .arg(orNull(s.emailError), orNull(s.passwordError));
    }
};
} // namespace

QString toString(const LoginState& state)
{
    return std::visit(Describe{}, state);
}
