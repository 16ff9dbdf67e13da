#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class AppNavigation;
class QLabel;
class QVariantAnimation;
class SplashCubit;

// The start-up screen: the brand mark on navy while the start-up decision
// is made; then it goes to the screen the decision names.
class SplashView : public QWidget
{
    Q_OBJECT
public:
    SplashView(std::unique_ptr<SplashCubit> cubit, AppNavigation& navigation, QWidget* parent = nullptr);
    ~SplashView() override;

    // Fraction of the mark's height it has risen by (0 → 0.105).
    qreal riseProgress() const { return m_rise; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeMark();

    std::unique_ptr<SplashCubit> m_cubit;
    AppNavigation& m_navigation;
    QLabel* m_mark;
    QPointer<QVariantAnimation> m_animation;
    qreal m_rise = 0.0;
    bool m_started = false;
};
