#pragma once

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class AppNavigation;
struct Pagination;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The frame of the list screens (order history, clients): a top bar with the
// back control and the search box that stays in every state, and a body that
// scrolls as one piece. The owner puts what its state calls for into the
// body; the frame says when the layout turns compact and when typing has
// paused long enough to search.
class ListPage : public QWidget
{
    Q_OBJECT
public:
    // Below this body width the lists show cards instead of a table.
    static constexpr int kCompactBelow = 800;

    ListPage(AppNavigation& navigation, std::chrono::milliseconds searchDelay, QWidget* parent = nullptr);

    QToolButton* backButton() const { return m_back; }
    QLineEdit* searchBox() const { return m_search; }
    QScrollArea* body() const { return m_body; }
    bool isCompact() const;

    // Shows `content` in the body, with the margins of the current layout and
    // the scroll position kept; the old content goes away once the current
    // event is done (it may be the sender of the tap that led here).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // Blocks the owner builds its content from.
    static QWidget* loadingBlock();
    static QWidget* pageHeader(const QString& title, QPushButton* action);
    static QPushButton* headerButton(const QString& text, const QString& iconPath);
    // The page header over an error icon, the message and "إعادة المحاولة".
    static QWidget* errorContent(QWidget* header, const QString& message, std::function<void()> retry);
    // "لا توجد نتائج للبحث" after a search that found nothing, else `nothingText`.
    static QWidget* emptyBlock(const std::optional<QString>& searchQuery, const QString& nothingText);
    // The paging bar for the last page received, in the current layout.
    QWidget* pagingBar(const Pagination& pagination, int pageSize,
                       std::function<void(int)> onPageChanged) const;

Q_SIGNALS:
    // The search text, once typing has paused for the search delay.
    void searchRequested(const QString& text);
    // The body crossed the compact width: the content should be built again.
    void compactChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_back;
    QLineEdit* m_search;
    QScrollArea* m_body;
    QWidget* m_content = nullptr;
    QTimer m_searchTimer;
    bool m_compact = false;
};
