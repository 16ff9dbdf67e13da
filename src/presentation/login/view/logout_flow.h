#pragma once

#include "domain/models/pos_logout_input.h"
#include "domain/usecases/base_usecase.h"

#include <QCoro/QCoroTask>

#include <memory>

class AppNavigation;
class AppPrefs;
class QWidget;

using LogoutUsecase = BaseUseCase<PosLogoutInput, void>;

// The sidebar's logout: asks for confirmation, tells the back office, then
// returns to the login screen (also when the back office refuses; then the
// session stays stored).
QCoro::Task<> runLogoutFlow(QWidget* context, std::shared_ptr<LogoutUsecase> logout,
                            std::shared_ptr<AppPrefs> prefs, AppNavigation& navigation);
