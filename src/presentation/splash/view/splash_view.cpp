#include "presentation/splash/view/splash_view.h"

#include "presentation/base/app_navigation.h"
#include "presentation/common/start_detached.h"
#include "presentation/resources/color_manager.h"
#include "presentation/splash/viewModel/splash_cubit.h"

#include <QEasingCurve>
#include <QLabel>
#include <QTimer>
#include <QVariantAnimation>

namespace
{
constexpr int kRiseDurationMs = 900;
constexpr qreal kRiseFraction = 0.105;
} // namespace

SplashView::SplashView(std::unique_ptr<SplashCubit> cubit, AppNavigation& navigation, QWidget* parent)
    : QWidget(parent), m_cubit(std::move(cubit)), m_navigation(navigation), m_mark(new QLabel(this))
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorManager::primary);
    setPalette(pal);
    m_mark->setPixmap(QPixmap(QStringLiteral(":/assets/images/logo_char.jpeg")));
    m_mark->adjustSize();

    connect(m_cubit.get(), &StateHolderBase::stateChanged, this, [this] {
        if (const auto* success = std::get_if<SplashSuccess>(&m_cubit->state())) {
            // Navigating replaces the stack and so deletes this screen: do it
            // once the signal has returned.
            const QString route = success->route;
            QTimer::singleShot(0, &m_navigation, [nav = &m_navigation, route] { nav->go(route); });
        }
    });
    startDetached(m_cubit->start());
}

SplashView::~SplashView()
{
    m_cubit->close();
}

void SplashView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // The mark starts rising once the first frame is on screen.
    QTimer::singleShot(0, this, [this] {
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(kRiseFraction);
        animation->setDuration(kRiseDurationMs);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_rise = value.toReal();
            placeMark();
        });
        m_animation = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void SplashView::resizeEvent(QResizeEvent*)
{
    placeMark();
}

void SplashView::placeMark()
{
    const QSize size = m_mark->sizeHint();
    const QPoint centred((width() - size.width()) / 2, (height() - size.height()) / 2);
    m_mark->setGeometry(QRect(centred - QPoint(0, qRound(m_rise * size.height())), size));
}
