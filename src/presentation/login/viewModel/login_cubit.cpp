#include "presentation/login/viewModel/login_cubit.h"

#include "app/app_prefs.h"

#include <QPointer>
#include <QRegularExpression>

LoginCubit::LoginCubit(std::shared_ptr<LoginUsecase> posLoginUsecase, std::shared_ptr<AppPrefs> appPrefs,
                       QObject* parent)
    : StateHolder(LoginInitial{}, parent), m_posLoginUsecase(std::move(posLoginUsecase)),
      m_appPrefs(std::move(appPrefs))
{
}

std::optional<QString> LoginCubit::checkEmail(const QString& email)
{
    if (email.isEmpty())
        return QStringLiteral("Email is required");
    // Checked from the first character; anything may follow the match.
    static const QRegularExpression pattern(QStringLiteral("^[^@]+@[^@]+\\.[^@]+"));
    if (!pattern.match(email).hasMatch())
        return QStringLiteral("Please enter a valid email");
    return std::nullopt;
}

std::optional<QString> LoginCubit::checkPassword(const QString& password)
{
    if (password.isEmpty())
        return QStringLiteral("Password is required");
    if (password.size() < 6)
        return QStringLiteral("Password must be at least 6 characters");
    return std::nullopt;
}

QCoro::Task<> LoginCubit::login(QString email, QString password)
{
    const auto emailError = checkEmail(email);
    const auto passwordError = checkPassword(password);
    if (emailError || passwordError) {
        emitState(LoginValidationError{emailError, passwordError});
        co_return;
    }
    emitState(LoginLoading{});

    QPointer<LoginCubit> self(this);
    // The use case and the settings store outlive this holder if the screen goes away.
    const auto usecase = m_posLoginUsecase;
    const auto prefs = m_appPrefs;
    // Started in a statement of its own: README, "Coroutine rules".
    auto request = usecase->execute(PosLoginInput{email, password});
    const Result<PosUser> result = co_await std::move(request);
    if (!self || isClosed())
        co_return;
    if (!result) {
        emitState(LoginError{result.error().message});
        co_return;
    }
    const PosUser user = *result;
    auto saveToken = prefs->saveUserToken(user.token);
    co_await std::move(saveToken);
    auto saveId = prefs->saveUserId(user.id);
    co_await std::move(saveId);
    auto saveInfo = prefs->saveUserInfo(user);
    co_await std::move(saveInfo);
    if (!self || isClosed())
        co_return;
    emitState(LoginSuccess{user});
}
