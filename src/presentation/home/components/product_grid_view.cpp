#include "presentation/home/components/product_grid_view.h"

#include "presentation/home/components/product_card_delegate.h"
#include "presentation/home/components/product_grid_accessible.h"
#include "presentation/home/components/product_grid_model.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include <climits>

namespace
{
// Room around the cards, so that their borders and corners are not cut.
constexpr int kMargin = 4;
} // namespace

ProductGridView::ProductGridView(ProductGridModel& model, ProductCardDelegate& delegate, QWidget* parent)
    : QAbstractScrollArea(parent), m_model(model), m_delegate(delegate)
{
    static const bool accessibleCards = [] {
        QAccessible::installFactory(&ProductGridAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessibleCards);
    viewport()->setObjectName(ProductGridAccessible::viewportName);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:vertical { background: #C9CBD6; border-radius: 3px;"
                       " min-height: 40px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    viewport()->setAutoFillBackground(false);
    const auto changed = [this] {
        updateScrollRange();
        viewport()->update();
    };
    connect(&m_model, &QAbstractItemModel::modelReset, this, changed);
    connect(&m_model, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
}

void ProductGridView::setColumnCount(int columns)
{
    columns = qMax(1, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    updateScrollRange();
    viewport()->update();
}

int ProductGridView::cardWidth() const
{
    const int free = viewport()->width() - 2 * kMargin - (m_columns - 1) * columnGap;
    return qMax(1, free / m_columns);
}

int ProductGridView::cardHeight() const
{
    return qMax(1, qRound(cardWidth() / aspectRatio));
}

int ProductGridView::gridRows() const
{
    return (m_model.rowCount() + m_columns - 1) / m_columns;
}

QRect ProductGridView::cardRect(int row) const
{
    const int w = cardWidth();
    const int h = cardHeight();
    const int left = kMargin + (row % m_columns) * (w + columnGap);
    const int top = kMargin + (row / m_columns) * (h + rowGap) - verticalScrollBar()->value();
    // Right to left, the first column is at the right edge.
    const int x = layoutDirection() == Qt::RightToLeft ? viewport()->width() - left - w : left;
    return {x, top, w, h};
}

std::pair<int, int> ProductGridView::visibleRows() const
{
    const int count = m_model.rowCount();
    if (count == 0)
        return {-1, -2};
    const int pitch = cardHeight() + rowGap;
    const int scroll = verticalScrollBar()->value();
    const int firstGridRow = qMax(0, (scroll - kMargin) / pitch);
    const int lastGridRow = qMax(0, (scroll + viewport()->height() - kMargin) / pitch);
    const int first = qMin(count - 1, firstGridRow * m_columns);
    const int last = qMin(count - 1, (lastGridRow + 1) * m_columns - 1);
    return {first, last};
}

int ProductGridView::rowAt(const QPoint& point) const
{
    const auto [first, last] = visibleRows();
    for (int row = first; row <= last; ++row)
        if (cardRect(row).contains(point))
            return row;
    return -1;
}

void ProductGridView::updateScrollRange()
{
    const int rows = gridRows();
    const qint64 content =
        rows == 0 ? 0 : 2 * kMargin + qint64(rows) * cardHeight() + (rows - 1) * qint64(rowGap);
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, int(qMin<qint64>(INT_MAX, qMax<qint64>(0, content - viewport()->height()))));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(qMax(1, cardHeight() / 4));
}

void ProductGridView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.direction = layoutDirection();
    const auto [first, last] = visibleRows();
    for (int row = first; row <= last; ++row) {
        option.rect = cardRect(row);
        if (option.rect.intersects(event->rect()))
            m_delegate.paint(&painter, option, m_model.index(row));
    }
}

void ProductGridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void ProductGridView::scrollContentsBy(int, int)
{
    viewport()->update();
}

bool ProductGridView::onAddButton(const QPoint& point, int* row) const
{
    const int hit = rowAt(point);
    if (hit < 0 || !ProductCardDelegate::addButtonRect(cardRect(hit), layoutDirection()).contains(point))
        return false;
    if (row)
        *row = hit;
    return true;
}

void ProductGridView::mousePressEvent(QMouseEvent* event)
{
    m_pressedRow = -1;
    if (event->button() == Qt::LeftButton)
        onAddButton(event->position().toPoint(), &m_pressedRow);
}

void ProductGridView::mouseReleaseEvent(QMouseEvent* event)
{
    int row = -1;
    // A tap: pressed and released on the same card's add button.
    if (event->button() == Qt::LeftButton && onAddButton(event->position().toPoint(), &row) &&
        row == m_pressedRow)
        Q_EMIT addRequested(row);
    m_pressedRow = -1;
}

void ProductGridView::mouseMoveEvent(QMouseEvent* event)
{
    viewport()->setCursor(onAddButton(event->position().toPoint()) ? Qt::PointingHandCursor
                                                                   : Qt::ArrowCursor);
}
