#include "presentation/base/list_page.h"

#include "domain/models/pagination.h"
#include "presentation/base/app_navigation.h"
#include "presentation/base/pagination_bar.h"
#include "presentation/base/primary_icon.h"
#include "presentation/base/progress_indicator.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
constexpr int kTopBarHeight = 64;

QWidget* centred(QWidget* inner)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->addStretch();
    column->addWidget(inner, 0, Qt::AlignHCenter);
    column->addStretch();
    return block;
}

QLabel* messageLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(getMediumStyle(16, ColorManager::grey).font);
    return label;
}
} // namespace

ListPage::ListPage(AppNavigation& navigation, std::chrono::milliseconds searchDelay, QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* topBar = new QWidget(this);
    topBar->setFixedHeight(kTopBarHeight);
    auto* bar = new QHBoxLayout(topBar);
    bar->setContentsMargins(int(AppWidth::s16), int(AppHeight::s8), int(AppWidth::s16), int(AppHeight::s8));
    bar->setSpacing(int(AppWidth::s10));
    m_back = new QToolButton(topBar);
    m_back->setAccessibleName(QStringLiteral("رجوع"));
    m_back->setToolTip(m_back->accessibleName());
    m_back->setAutoRaise(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setIcon(PrimaryIcon::icon(QStringLiteral("assets/icons/arrow_back.svg"), Qt::black));
    m_back->setIconSize(QSize(24, 24));
    connect(m_back, &QToolButton::clicked, this, [&navigation] { navigation.pop(); });
    bar->addWidget(m_back);

    m_search = new QLineEdit(topBar);
    m_search->setPlaceholderText(QStringLiteral("ابحث"));
    m_search->setFixedHeight(44);
    PrimaryIcon::lead(m_search,
                      PrimaryIcon::icon(QStringLiteral("assets/icons/search.svg"), ColorManager::grey));
    bar->addWidget(m_search, 1);
    column->addWidget(topBar);

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(ColorManager::divider.name()));
    column->addWidget(divider);

    m_body = new QScrollArea(this);
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setWidgetResizable(true);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body->setStyleSheet(QStringLiteral(
        "QScrollArea { background: white; }"
        " QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
        " QScrollBar::handle:vertical { background: #C4C6D0; border-radius: 3px; min-height: 32px; }"
        " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        " QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    column->addWidget(m_body, 1);

    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(searchDelay);
    connect(&m_searchTimer, &QTimer::timeout, this, [this] { Q_EMIT searchRequested(m_search->text()); });
    connect(m_search, &QLineEdit::textChanged, this, [this] { m_searchTimer.start(); });
}

bool ListPage::isCompact() const
{
    // The body spans the whole width of the screen.
    return width() < kCompactBelow;
}

void ListPage::setContent(QWidget* content)
{
    const int horizontal = int(isCompact() ? AppSize::s16 : AppSize::s32);
    const QMargins margins(horizontal, int(AppHeight::s20), horizontal, int(AppHeight::s20));
    if (QLayout* layout = content->layout())
        layout->setContentsMargins(margins);
    else
        content->setContentsMargins(margins);
    content->setObjectName(QStringLiteral("listContent"));
    content->setStyleSheet(QStringLiteral("#listContent { background: white; }"));
    // A new selection or a page of the same length must not throw the reader back to the top.
    QScrollBar* scroll = m_body->verticalScrollBar();
    const int position = scroll->value();
    if (QWidget* old = m_body->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_content = content;
    m_compact = isCompact();
    m_body->setWidget(content);
    QTimer::singleShot(0, scroll, [scroll, position] { scroll->setValue(position); });
}

void ListPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content && isCompact() != m_compact)
        Q_EMIT compactChanged();
}

QWidget* ListPage::loadingBlock()
{
    return centred(new ProgressIndicator(40, ColorManager::primary));
}

QWidget* ListPage::pageHeader(const QString& title, QPushButton* action)
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, int(AppHeight::s16));
    auto* label = new QLabel(title, header);
    label->setObjectName(QStringLiteral("pageTitle"));
    label->setFont(getBoldStyle(22, Qt::black).font);
    row->addWidget(label);
    row->addStretch();
    row->addWidget(action);
    return header;
}

QPushButton* ListPage::headerButton(const QString& text, const QString& iconPath)
{
    auto* button = new QPushButton(text);
    button->setCursor(Qt::PointingHandCursor);
    if (!iconPath.isEmpty()) {
        button->setIcon(PrimaryIcon::icon(iconPath, Qt::white, 20));
        button->setIconSize(QSize(20, 20));
    }
    button->setFont(getSemiBoldStyle(15, Qt::white).font);
    button->setMinimumHeight(44);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                         " border-radius: 10px; padding: 0 20px; }")
                              .arg(ColorManager::primary.name()));
    return button;
}

QWidget* ListPage::errorContent(QWidget* header, const QString& message, std::function<void()> retry)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setSpacing(int(AppHeight::s16));
    auto* icon = new PrimaryIcon(QStringLiteral("assets/icons/error.svg"), inner);
    icon->setColor(ColorManager::error);
    icon->setFixedSize(64, 64);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* text = messageLabel(message);
    text->setObjectName(QStringLiteral("errorMessage"));
    column->addWidget(text);
    auto* button = headerButton(QStringLiteral("إعادة المحاولة"), QString());
    button->setObjectName(QStringLiteral("retryButton"));
    QObject::connect(button, &QPushButton::clicked, inner, std::move(retry));
    column->addWidget(button, 0, Qt::AlignHCenter);
    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);
    page->addWidget(header);
    page->addWidget(centred(inner), 1);
    return content;
}

QWidget* ListPage::emptyBlock(const std::optional<QString>& searchQuery, const QString& nothingText)
{
    const bool searched = searchQuery && !searchQuery->isEmpty();
    const QString text = searched ? QStringLiteral("لا توجد نتائج للبحث") : nothingText;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setSpacing(int(AppHeight::s12));
    auto* icon = new PrimaryIcon(QStringLiteral("assets/icons/empty.svg"), inner);
    icon->setFixedSize(64, 64);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* label = messageLabel(text);
    label->setObjectName(QStringLiteral("emptyMessage"));
    column->addWidget(label);
    auto* block = new QWidget;
    auto* padding = new QVBoxLayout(block);
    padding->setContentsMargins(0, 48, 0, 48);
    padding->addWidget(inner, 0, Qt::AlignHCenter);
    return block;
}

QWidget* ListPage::pagingBar(const Pagination& pagination, int pageSize,
                             std::function<void(int)> onPageChanged) const
{
    return new PaginationBar({pagination.page, pagination.totalPages, pagination.total, pageSize,
                              std::move(onPageChanged), isCompact()});
}
