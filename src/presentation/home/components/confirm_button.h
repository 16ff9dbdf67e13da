#pragma once

#include "presentation/base/primary_elevated_button.h"

class QTimer;

// The order's confirm button: while busy it shows a small spinning indicator
// in place of its label.
class ConfirmButton : public PrimaryElevatedButton
{
    Q_OBJECT
public:
    explicit ConfirmButton(const QString& text, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QTimer* m_spin;
    int m_angle = 0;
    bool m_busy = false;
};
