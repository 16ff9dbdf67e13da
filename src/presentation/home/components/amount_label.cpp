#include "presentation/home/components/amount_label.h"

#include "app/text_extensions.h"
#include "presentation/base/primary_icon.h"

#include <QHBoxLayout>
#include <QLabel>

AmountLabel::AmountLabel(const TextStyle& style, QWidget* parent) : QWidget(parent), m_text(new QLabel(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(QFontMetrics(style.font).horizontalAdvance(u' '));
    m_text->setFont(style.font);
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg(style.color.name()));
    // Digits and sign read left to right even inside Arabic text.
    m_text->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(m_text);

    const int symbolSize = qMax(12, style.font.pixelSize());
    auto* symbol = new QLabel(this);
    symbol->setObjectName(QStringLiteral("currencySymbol"));
    symbol->setPixmap(PrimaryIcon::pixmap(currencyAsset, style.color, symbolSize, 2.0));
    symbol->setFixedSize(symbolSize, symbolSize);
    row->addWidget(symbol);
}

void AmountLabel::setAmount(double amount, const QString& prefix)
{
    m_text->setText(prefix + formatMoney(amount));
}

QString AmountLabel::text() const
{
    return m_text->text();
}
