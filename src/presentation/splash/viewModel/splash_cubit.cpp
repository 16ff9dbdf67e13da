#include "presentation/splash/viewModel/splash_cubit.h"

#include "app/app_prefs.h"
#include "presentation/resources/routes_manager.h"

#include <QPointer>

#include <QCoro/QCoroTimer>

SplashCubit::SplashCubit(std::shared_ptr<AppPrefs> prefs, std::chrono::milliseconds wait, QObject* parent)
    : StateHolder(SplashInitial{}, parent), m_prefs(std::move(prefs)), m_wait(wait)
{
}

QCoro::Task<void> SplashCubit::start()
{
    const bool signedIn = !m_prefs->getUserToken().isEmpty();
    QPointer<SplashCubit> self(this);
    co_await QCoro::sleepFor(m_wait);
    if (!self || isClosed())
        co_return;
    emitState(SplashSuccess{signedIn ? Routes::homeRoute : Routes::loginRoute});
}
