#pragma once

#include <QPushButton>

// The primary action of a form: a navy pill as wide as its parent; a text too
// long for it is drawn smaller rather than cut.
class PrimaryElevatedButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PrimaryElevatedButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
