/*
 * Runs the start-up steps in order; a refused configuration ends the sequence before fonts,
 * translations or services are touched.
 */
#include "app/startup.h"

#include "app/app_config.h"
#include "app/di.h"
#include "app/my_bloc_observer.h"
#include "presentation/resources/font_manager.h"
#include "translation/translation_loader.h"

#include <QDebug>

#include <QCoro/QCoroTimer>

QCoro::Task<bool> runStartupSequence(QStringList arguments, std::chrono::milliseconds settle)
{
    auto config = parseAppConfig(arguments);
    if (!config) {
        qCritical().noquote() << config.error();
        co_return false;
    }
    // Set before the services are built: obtainPlatformStore reads the profile folder from the
    // configuration once and keeps the result.
    setAppConfig(std::move(*config));

    registerBundledFonts();
    TranslationLoader::init();
    co_await getAppModules();
    StateHolderBase::setObserver(std::make_shared<MyBlocObserver>());
    // Landscape orientation is what a desktop window has anyway: nothing to ask.
    co_await QCoro::sleepFor(settle);
    co_return true;
}
