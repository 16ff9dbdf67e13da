#pragma once

#include <QWidget>

class QTimer;

// A full-size veil over its parent with a spinning indicator; while shown it
// takes every mouse and key event, so nothing under it can be pressed twice.
class LoadingOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingOverlay(QWidget* parent);

    void showOverlay();
    void hideOverlay();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QTimer* m_spin;
    int m_angle = 0;
};
