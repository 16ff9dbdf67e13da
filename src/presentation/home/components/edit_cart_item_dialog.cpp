#include "presentation/home/components/edit_cart_item_dialog.h"

#include "app/text_extensions.h"
#include "presentation/base/primary_elevated_button.h"
#include "presentation/base/primary_icon.h"
#include "presentation/base/primary_text_ff.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"
#include "translation/translation_loader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace
{
QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(getRegularStyle(14, ColorManager::grey).font);
    return label;
}
} // namespace

EditCartItemDialog::EditCartItemDialog(const CartItem& item, QWidget* parent)
    : QDialog(parent), m_item(item), m_name(new QLabel(this))
{
    setModal(true);
    setWindowTitle(item.product.name);
    setFixedWidth(420);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(AppWidth::s20), int(AppHeight::s20), int(AppWidth::s20),
                               int(AppHeight::s20));
    column->setSpacing(int(AppHeight::s10));

    auto* header = new QHBoxLayout;
    m_name->setFont(getBoldStyle(16).font);
    m_name->setToolTip(item.product.name);
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(m_name, 1);
    m_close = new QToolButton(this);
    m_close->setAccessibleName(QStringLiteral("إغلاق"));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_close->setIcon(PrimaryIcon::icon(QStringLiteral("assets/icons/close.svg"), ColorManager::grey));
    m_close->setIconSize(QSize(int(AppSize::s24), int(AppSize::s24)));
    header->addWidget(m_close);
    column->addLayout(header);

    // While the cashier types, a field keeps the message of the last save.
    auto onSave = [this](auto check, PrimaryTextFF* EditCartItemDialog::*field) {
        return [this, check, field](const QString& text) -> std::optional<QString> {
            if (m_checking)
                return (this->*check)(text.trimmed());
            return (this->*field)->errorText();
        };
    };

    column->addWidget(fieldLabel(trKey(QStringLiteral("edit_item_price_label")), this));
    m_price = new PrimaryTextFF(
        {trKey(QStringLiteral("edit_item_price_hint")), trKey(QStringLiteral("edit_item_price_label")),
         onSave(&EditCartItemDialog::checkPrice, &EditCartItemDialog::m_price), false},
        this);
    m_price->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_price->setText(formatMoney(item.unitPrice));
    column->addWidget(m_price);

    column->addWidget(fieldLabel(trKey(QStringLiteral("edit_item_quantity_label")), this));
    m_quantity = new PrimaryTextFF(
        {trKey(QStringLiteral("edit_item_quantity_hint")), trKey(QStringLiteral("edit_item_quantity_label")),
         onSave(&EditCartItemDialog::checkQuantity, &EditCartItemDialog::m_quantity), false},
        this);
    m_quantity->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_quantity->setText(QString::number(item.quantity));
    column->addWidget(m_quantity);
    column->addSpacing(int(AppHeight::s10));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(int(AppWidth::s10));
    m_save = new PrimaryElevatedButton(trKey(QStringLiteral("edit_item_save")), this);
    m_save->setDefault(true); // Enter in either field saves
    buttons->addWidget(m_save, 1);
    m_cancel = new QPushButton(trKey(QStringLiteral("edit_item_cancel")), this);
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setFixedHeight(int(AppHeight::s55));
    m_cancel->setFont(getBoldStyle(18, ColorManager::primary).font);
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1;"
                                           " border-radius: %2px; }")
                                .arg(ColorManager::primary.name())
                                .arg(int(AppHeight::s55) / 2));
    buttons->addWidget(m_cancel, 1);
    column->addLayout(buttons);

    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &EditCartItemDialog::save);
}

std::optional<QString> EditCartItemDialog::checkPrice(const QString& text) const
{
    if (text.isEmpty())
        return trKey(QStringLiteral("edit_item_price_required"));
    bool ok = false;
    const double price = text.toDouble(&ok);
    // "nan" and "inf" parse as numbers but are no price.
    if (!ok || !std::isfinite(price) || price < 0)
        return trKey(QStringLiteral("edit_item_price_invalid"));
    return std::nullopt;
}

std::optional<QString> EditCartItemDialog::checkQuantity(const QString& text) const
{
    if (text.isEmpty())
        return trKey(QStringLiteral("edit_item_quantity_required"));
    bool ok = false;
    const int quantity = text.toInt(&ok);
    if (!ok || quantity <= 0)
        return trKey(QStringLiteral("edit_item_quantity_invalid"));
    if (quantity > m_item.product.stock)
        return trKey(QStringLiteral("edit_item_quantity_exceeds")) + QStringLiteral(" (") +
               QString::number(m_item.product.stock) + u')';
    return std::nullopt;
}

void EditCartItemDialog::save()
{
    m_checking = true;
    const bool priceOk = m_price->validate();
    const bool quantityOk = m_quantity->validate();
    m_checking = false;
    if (!priceOk || !quantityOk)
        return;
    m_answer = EditCartItemResult{m_quantity->text().trimmed().toInt(), m_price->text().trimmed().toDouble()};
    accept();
}

void EditCartItemDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_name->setText(m_name->fontMetrics().elidedText(m_item.product.name, Qt::ElideRight, m_name->width()));
}
