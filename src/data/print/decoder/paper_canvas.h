#pragma once

#include <QImage>

#include <algorithm>

// The paper of an 80 mm receipt printer: 576 dots wide, growing downwards as the
// printer feeds. White is paper, black is a burnt dot. Both one page and the roll
// of one job are bounded, so that no stream of feeds and cuts can exhaust memory:
// what falls below a page's bound is not drawn, and once the roll is used up the
// job has run out of paper.
class PaperCanvas
{
public:
    static constexpr int kWidth = 576;
    static constexpr int kDefaultMaxHeight = 32000;
    // About 12 m of paper at 8 dots per mm, some 55 MB of pictures; a receipt of a
    // hundred lines takes a few thousand rows.
    static constexpr int kDefaultMaxJobHeight = 100000;

    explicit PaperCanvas(int maxHeight = kDefaultMaxHeight, int maxJobHeight = kDefaultMaxJobHeight);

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
    // How long the current page may grow: its own bound or what is left of the roll.
    int pageLimit() const { return std::max(1, std::min(m_maxHeight, m_paperLeft)); }
    // Rows of the roll not yet taken by finished pages.
    int paperLeft() const { return m_paperLeft; }

    // Ends the current page at the feed position (at least one row) and starts a blank one.
    QImage takePage();

private:
    int m_maxHeight;
    int m_paperLeft;
    int m_y = 0;
    bool m_hasInk = false;
    bool m_reachedMax = false;
    QImage m_paper;
};
