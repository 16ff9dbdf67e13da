#include "presentation/orders/components/download_control.h"

#include "presentation/base/primary_icon.h"
#include "presentation/base/progress_indicator.h"
#include "presentation/resources/color_manager.h"

#include <QHBoxLayout>
#include <QToolButton>

DownloadControl::DownloadControl(bool downloading, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("downloadControl"));
    setFixedSize(40, 32);
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (downloading) {
        box->addWidget(new ProgressIndicator(20, ColorManager::primary, this), 0, Qt::AlignCenter);
        return;
    }
    m_button = new QToolButton(this);
    m_button->setAccessibleName(QStringLiteral("تحميل الفاتورة"));
    m_button->setToolTip(m_button->accessibleName());
    m_button->setAutoRaise(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setIcon(PrimaryIcon::icon(QStringLiteral("assets/icons/download.svg"), ColorManager::primary));
    m_button->setIconSize(QSize(22, 22));
    connect(m_button, &QToolButton::clicked, this, std::move(onTap));
    box->addWidget(m_button, 0, Qt::AlignCenter);
}
