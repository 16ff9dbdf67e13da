#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The paging bar under a list: the range shown at the leading edge; the
// arrows and either numbered page buttons (wide) or a page counter (compact)
// at the trailing edge. It only reports taps: the owner loads the page and
// builds a new bar from the result.
class PaginationBar : public QWidget
{
    Q_OBJECT
public:
    struct Settings {
        int currentPage = 1;
        int totalPages = 0;
        int totalItems = 0;
        int itemsPerPage = 10;
        std::function<void(int)> onPageChanged;
        bool isCompact = false;
    };

    // The numbered buttons never move with the current page: 1 to 5, then
    // "..." and the last page when there are more than five.
    static constexpr int kWindow = 5;

    explicit PaginationBar(Settings settings, QWidget* parent = nullptr);

    // "عرض {from}-{to} من {total}", not clamped: no records read 1-0.
    static QString rangeText(int currentPage, int itemsPerPage, int totalItems);

    // Asks the owner for page n when it exists; otherwise does nothing.
    void goToPage(int page);

    QLabel* rangeLabel() const { return m_range; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    // The numbered buttons in order; empty in the compact layout.
    const QList<QPushButton*>& pageButtons() const { return m_pageButtons; }
    // "صفحة {n} من {total}" in the compact layout; null otherwise.
    QLabel* pageCounter() const { return m_counter; }
    // The texts of the trailing controls between the arrows, in order ("..." included).
    QStringList middleTexts() const;

private:
    QPushButton* arrow(const QString& text, bool enabled, int target);
    QPushButton* pageButton(int page);

    Settings m_settings;
    QLabel* m_range;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_counter = nullptr;
    QList<QPushButton*> m_pageButtons;
    QList<QWidget*> m_middle;
};
