#pragma once

#include "domain/models/pos_login_input.h"
#include "domain/models/pos_user.h"
#include "domain/usecases/base_usecase.h"
#include "presentation/common/state_holder.h"
#include "presentation/login/viewModel/login_state.h"

#include <QCoro/QCoroTask>

#include <memory>

class AppPrefs;

class LoginCubit : public StateHolder<LoginState>
{
    Q_OBJECT
public:
    using LoginUsecase = BaseUseCase<PosLoginInput, PosUser>;

    LoginCubit(std::shared_ptr<LoginUsecase> posLoginUsecase, std::shared_ptr<AppPrefs> appPrefs,
               QObject* parent = nullptr);

    QCoro::Task<> login(QString email, QString password);

    // The holder's own checks, with English messages; nothing when the field passes.
    static std::optional<QString> checkEmail(const QString& email);
    static std::optional<QString> checkPassword(const QString& password);

private:
    std::shared_ptr<LoginUsecase> m_posLoginUsecase;
    std::shared_ptr<AppPrefs> m_appPrefs;
};
