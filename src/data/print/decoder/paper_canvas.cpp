#include "data/print/decoder/paper_canvas.h"

#include <QPainter>

#include <algorithm>

PaperCanvas::PaperCanvas(int maxHeight, int maxJobHeight)
    : m_maxHeight(std::max(1, maxHeight)), m_paperLeft(std::max(1, maxJobHeight))
{
}

void PaperCanvas::feed(int dots)
{
    const int limit = pageLimit();
    const int next = std::clamp(m_y + std::max(0, dots), 0, limit);
    if (m_y + dots > limit)
        m_reachedMax = true;
    m_y = next;
}

QImage& PaperCanvas::paperFor(int bottom)
{
    const int limit = pageLimit();
    if (bottom > limit)
        m_reachedMax = true;
    const int wanted = std::clamp(bottom, 1, limit);
    if (m_paper.isNull() || m_paper.height() < wanted) {
        // Grow in large steps: receipts are printed line by line.
        const int height = std::min(limit, std::max(wanted, m_paper.isNull() ? 1024 : m_paper.height() * 2));
        QImage grown(kWidth, height, QImage::Format_Grayscale8);
        grown.fill(Qt::white);
        if (!m_paper.isNull()) {
            QPainter painter(&grown);
            painter.drawImage(0, 0, m_paper);
        }
        m_paper = std::move(grown);
    }
    return m_paper;
}

void PaperCanvas::burn(int x, int y, int w, int h)
{
    const int left = std::max(0, x);
    const int right = std::min(kWidth, x + w);
    const int top = std::max(0, y);
    const int limit = pageLimit();
    const int bottom = std::min(limit, y + h);
    m_reachedMax = m_reachedMax || y + h > limit;
    if (left >= right || top >= bottom)
        return;
    QImage& paper = paperFor(bottom);
    for (int row = top; row < bottom; ++row)
        std::fill_n(paper.scanLine(row) + left, right - left, uchar(0));
    m_hasInk = true;
}

QImage PaperCanvas::takePage()
{
    const int height = std::max(1, m_y);
    m_paperLeft = std::max(0, m_paperLeft - height);
    QImage page(kWidth, height, QImage::Format_Grayscale8);
    page.fill(Qt::white);
    if (!m_paper.isNull()) {
        QPainter painter(&page);
        painter.drawImage(0, 0, m_paper);
    }
    m_paper = QImage();
    m_y = 0;
    m_hasInk = false;
    m_reachedMax = false;
    return page;
}
