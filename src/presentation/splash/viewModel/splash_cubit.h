#pragma once

#include "presentation/common/state_holder.h"
#include "presentation/splash/viewModel/splash_state.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

class AppPrefs;

// Decides the first screen: the sales screen when a session token is stored,
// the login screen otherwise. The token is not checked with the back office.
class SplashCubit : public StateHolder<SplashState>
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultWait{2000};

    explicit SplashCubit(std::shared_ptr<AppPrefs> prefs, std::chrono::milliseconds wait = defaultWait,
                         QObject* parent = nullptr);

    // Reads the token, waits, then publishes success(route) once.
    QCoro::Task<void> start();

private:
    std::shared_ptr<AppPrefs> m_prefs;
    std::chrono::milliseconds m_wait;
};
