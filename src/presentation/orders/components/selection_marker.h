#pragma once

#include <QAbstractButton>

// The round marker of an order row or card: empty, or filled with a check
// mark when the order is selected. It does not flip itself: a tap only
// reports, and the owner redraws it from the state.
class SelectionMarker : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SelectionMarker(bool selected, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected;
};
