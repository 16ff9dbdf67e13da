#include "presentation/home/components/printing_badge.h"

#include "presentation/base/progress_indicator.h"
#include "presentation/resources/styles_manager.h"

#include <QHBoxLayout>
#include <QLabel>

PrintingBadge::PrintingBadge(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("printingBadge"));
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(
        QStringLiteral("#printingBadge { background: rgba(20, 24, 36, 0.88); border-radius: 14px; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(10);
    layout->addWidget(new ProgressIndicator(16, Qt::white, this));
    auto* text = new QLabel(QStringLiteral("جاري الطباعة..."), this);
    text->setFont(getMediumStyle(14).font);
    text->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    layout->addWidget(text);
}
