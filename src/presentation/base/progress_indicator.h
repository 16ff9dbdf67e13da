#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A spinning arc that says "wait". It turns only while shown, so a hidden
// one costs nothing.
class ProgressIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressIndicator(int diameter, const QColor& color, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    QColor m_color;
    QTimer* m_spin;
    int m_angle = 0;
};
