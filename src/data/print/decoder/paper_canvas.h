#pragma once

#include <QImage>

// The paper of an 80 mm receipt printer: 576 dots wide, growing downwards as the
// printer feeds. White is paper, black is a burnt dot. Its length is bounded so
// that a stream of feeds cannot exhaust memory; what falls below is not drawn.
class PaperCanvas
{
public:
    static constexpr int kWidth = 576;
    static constexpr int kDefaultMaxHeight = 32000;

    explicit PaperCanvas(int maxHeight = kDefaultMaxHeight);

    // The feed position: the top of the next printed line.
    int y() const { return m_y; }
    void feed(int dots);

    // The paper to paint on, grown to hold `bottom` dot rows (less when the bound is reached).
    QImage& paperFor(int bottom);
    // Burns a w x h block of dots; parts outside the paper are dropped.
    void burn(int x, int y, int w, int h);

    bool hasInk() const { return m_hasInk; }
    void markInk() { m_hasInk = true; }
    bool reachedMaxHeight() const { return m_reachedMax; }

    // Ends the current page at the feed position (at least one row) and starts a blank one.
    QImage takePage();

private:
    int m_maxHeight;
    int m_y = 0;
    bool m_hasInk = false;
    bool m_reachedMax = false;
    QImage m_paper;
};
