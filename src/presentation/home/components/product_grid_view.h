#pragma once

#include <QAbstractScrollArea>

class ProductCardDelegate;
class ProductGridModel;

// The product grid: a fixed number of columns, cards 0.8 times as wide as
// high, 16 logical pixels between rows and 20 between columns. Paints only
// the cards in view, so the catalogue's size does not matter.
class ProductGridView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int rowGap = 16;
    static constexpr int columnGap = 20;
    static constexpr double aspectRatio = 0.8; // width / height

    ProductGridView(ProductGridModel& model, ProductCardDelegate& delegate, QWidget* parent = nullptr);

    void setColumnCount(int columns);
    int columnCount() const { return m_columns; }
    ProductGridModel& model() const { return m_model; }

    // Where the card of that row is, in viewport coordinates.
    QRect cardRect(int row) const;
    // The row whose card is under the point, or -1.
    int rowAt(const QPoint& point) const;
    // The rows whose cards are at least partly in view: first, last (-1, -2 when none).
    std::pair<int, int> visibleRows() const;

Q_SIGNALS:
    // The add button of a card was pressed.
    void addRequested(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int cardWidth() const;
    int cardHeight() const;
    int gridRows() const;
    void updateScrollRange();
    bool onAddButton(const QPoint& point, int* row = nullptr) const;

    ProductGridModel& m_model;
    ProductCardDelegate& m_delegate;
    int m_columns = 2;
    int m_pressedRow = -1;
};
