#include "presentation/base/custom_transition_page.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

CustomTransitionPage::CustomTransitionPage(const QString& location, QWidget* content, QWidget* parent)
    : QWidget(parent), m_location(location), m_content(content), m_opacity(new QGraphicsOpacityEffect)
{
    content->setParent(this);
    // The content owns its effect.
    content->setGraphicsEffect(m_opacity);
    m_opacity->setOpacity(1.0);
}

void CustomTransitionPage::resizeEvent(QResizeEvent*)
{
    applyProgress(m_progress);
}

void CustomTransitionPage::applyProgress(qreal progress)
{
    m_progress = progress;
    m_opacity->setOpacity(progress);
    // Off by 20 % of the height at the start, in place at the end.
    const int offset = qRound((1.0 - progress) * 0.2 * height());
    if (m_content)
        m_content->setGeometry(0, offset, width(), height());
    // A fully shown page needs no effect: painting is cheaper without it.
    m_opacity->setEnabled(progress < 1.0);
}

void CustomTransitionPage::playEnter()
{
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(kDurationMs);
    animation->setEasingCurve(QEasingCurve::OutSine);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyProgress(value.toReal()); });
    applyProgress(0.0);
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void CustomTransitionPage::playExitAndDelete()
{
    if (m_animation)
        m_animation->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(m_progress);
    animation->setEndValue(0.0);
    animation->setDuration(kDurationMs);
    // The flipped ease-out-sine curve: the same path, travelled backwards.
    animation->setEasingCurve(QEasingCurve::InSine);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyProgress(value.toReal()); });
    connect(animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
