#include "presentation/base/info_card.h"

#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

InfoCard::InfoCard(bool highlighted, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("infoCard"));
    setStyleSheet(QStringLiteral("#infoCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(highlighted ? QStringLiteral("#F0F0F0") : QStringLiteral("white"),
                           ColorManager::divider.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 14);
    column->setSpacing(10);
    m_top = new QHBoxLayout;
    m_top->setSpacing(10);
    column->addLayout(m_top);
    m_lines = new QGridLayout;
    m_lines->setHorizontalSpacing(12);
    m_lines->setVerticalSpacing(6);
    m_lines->setColumnStretch(1, 1);
    column->addLayout(m_lines);
}

QLabel* InfoCard::addLine(const QString& label, const QString& value)
{
    const int line = m_lines->rowCount();
    auto* name = new QLabel(label, this);
    name->setFont(getRegularStyle(13, ColorManager::grey).font);
    auto* text = new QLabel(value, this);
    text->setObjectName(QStringLiteral("cardValue"));
    text->setFont(getMediumStyle(14).font);
    m_lines->addWidget(name, line, 0);
    m_lines->addWidget(text, line, 1, Qt::AlignTrailing | Qt::AlignVCenter);
    m_values.append(text);
    return text;
}

QStringList InfoCard::values() const
{
    QStringList texts;
    for (const QLabel* value : m_values)
        texts.append(value->text());
    return texts;
}

QLabel* InfoCard::badge(const QString& text, const QColor& textColor, const QColor& ground, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("badge"));
    label->setFont(getMediumStyle(12).font);
    label->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 3px 10px;")
                             .arg(textColor.name(), ground.name()));
    return label;
}
