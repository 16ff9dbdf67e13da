#pragma once

#include <QAbstractButton>

// An on/off switch: navy thumb on a white, grey-outlined track. Reports the
// user's flips through clicked(); setChecked() from a state does not.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {44, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
