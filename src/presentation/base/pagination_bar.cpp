#include "presentation/base/pagination_bar.h"

#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace
{
constexpr int kButtonSize = 36;

QString outlined(const QColor& border, const QColor& text)
{
    return QStringLiteral("QPushButton { background: white; color: %2; border: 1px solid %1;"
                          " border-radius: 8px; padding: 0 8px; }")
        .arg(border.name(), text.name());
}

QString filled()
{
    return QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %1;"
                          " border-radius: 8px; padding: 0 8px; }")
        .arg(ColorManager::primary.name());
}
} // namespace

PaginationBar::PaginationBar(Settings settings, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings))
{
    const Settings& s = m_settings;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(8);

    m_range = new QLabel(rangeText(s.currentPage, s.itemsPerPage, s.totalItems), this);
    m_range->setFont(getRegularStyle(14, ColorManager::grey).font);
    row->addWidget(m_range);
    row->addStretch();

    m_previous = arrow(QStringLiteral("◄"), s.currentPage > 1, s.currentPage - 1);
    row->addWidget(m_previous);
    if (s.isCompact) {
        m_counter = new QLabel(QStringLiteral("صفحة %1 من %2").arg(s.currentPage).arg(s.totalPages), this);
        m_counter->setFont(getMediumStyle(14).font);
        m_middle.append(m_counter);
        row->addWidget(m_counter);
    } else {
        for (int page = 1; page <= std::clamp(s.totalPages, 1, kWindow); ++page)
            row->addWidget(pageButton(page));
        if (s.totalPages > kWindow) {
            auto* gap = new QLabel(QStringLiteral("..."), this);
            gap->setFont(getMediumStyle(14, ColorManager::grey).font);
            m_middle.append(gap);
            row->addWidget(gap);
            row->addWidget(pageButton(s.totalPages));
        }
    }
    m_next = arrow(QStringLiteral("►"), s.currentPage < s.totalPages, s.currentPage + 1);
    row->addWidget(m_next);
}

QString PaginationBar::rangeText(int currentPage, int itemsPerPage, int totalItems)
{
    const int from = (currentPage - 1) * itemsPerPage + 1;
    const int to = std::min(currentPage * itemsPerPage, totalItems);
    return QStringLiteral("عرض %1-%2 من %3").arg(from).arg(to).arg(totalItems);
}

void PaginationBar::goToPage(int page)
{
    if (page >= 1 && page <= m_settings.totalPages && m_settings.onPageChanged)
        m_settings.onPageChanged(page);
}

QStringList PaginationBar::middleTexts() const
{
    QStringList texts;
    for (QWidget* w : m_middle) {
        if (auto* button = qobject_cast<QPushButton*>(w))
            texts.append(button->text());
        else if (auto* label = qobject_cast<QLabel*>(w))
            texts.append(label->text());
    }
    return texts;
}

QPushButton* PaginationBar::arrow(const QString& text, bool enabled, int target)
{
    auto* button = new QPushButton(text, this);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setCursor(Qt::PointingHandCursor);
    button->setEnabled(enabled);
    button->setStyleSheet(enabled ? outlined(QColor(0x9E9E9E), QColor(0x616161))
                                  : outlined(QColor(0xE0E0E0), QColor(0xBDBDBD)));
    connect(button, &QPushButton::clicked, this, [this, target] { goToPage(target); });
    return button;
}

QPushButton* PaginationBar::pageButton(int page)
{
    auto* button = new QPushButton(QString::number(page), this);
    const bool current = page == m_settings.currentPage;
    button->setProperty("current", current);
    button->setMinimumSize(kButtonSize, kButtonSize);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(getMediumStyle(14).font);
    button->setStyleSheet(current ? filled() : outlined(QColor(0xBDBDBD), ColorManager::primary));
    connect(button, &QPushButton::clicked, this, [this, page] { goToPage(page); });
    m_pageButtons.append(button);
    m_middle.append(button);
    return button;
}
