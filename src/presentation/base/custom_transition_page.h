#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// Holds one screen of the navigation stack. Entering, the screen fades in
// from transparent and slides up from 20 % of its height below its place;
// leaving runs the same motion backwards.
class CustomTransitionPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDurationMs = 300;

    CustomTransitionPage(const QString& location, QWidget* content, QWidget* parent = nullptr);

    const QString& location() const { return m_location; }
    QWidget* content() const { return m_content; }

    void playEnter();
    // Runs the reverse motion, then deletes the page.
    void playExitAndDelete();

    // 0 = hidden below, 1 = in place.
    qreal progress() const { return m_progress; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyProgress(qreal progress);

    QString m_location;
    QPointer<QWidget> m_content;
    QGraphicsOpacityEffect* m_opacity;
    QPointer<QVariantAnimation> m_animation;
    qreal m_progress = 1.0;
};
