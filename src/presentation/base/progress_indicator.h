#pragma once

#include <QWidget>

class QTimer;

// A small spinning ring in the primary colour, for work in progress inside a
// page or a row; it turns only while shown.
class ProgressIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressIndicator(int size = 36, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_size;
    QTimer* m_spin;
    int m_angle = 0;
};
