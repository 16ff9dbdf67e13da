#include "presentation/home/components/cart_item_row.h"

#include "presentation/base/network_image_cache.h"
#include "presentation/base/primary_icon.h"
#include "presentation/home/components/amount_label.h"
#include "presentation/home/view/sales_keys.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"
#include "translation/translation_loader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
QToolButton* iconButton(const QString& asset, const QColor& tint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    button->setIcon(PrimaryIcon::icon(asset, tint, int(AppSize::s24)));
    button->setIconSize(QSize(int(AppSize::s24), int(AppSize::s24)));
    return button;
}

QString pictureUrl(const CartItem& item)
{
    return item.product.image.value_or(QString()).trimmed();
}
} // namespace

CartItemRow::CartItemRow(NetworkImageCache& images, QWidget* parent)
    : QFrame(parent), m_images(images), m_picture(new QLabel(this)), m_name(new QLabel(this)),
      m_price(new AmountLabel(getMediumStyle(13, ColorManager::primary), this)), m_quantity(new QLabel(this))
{
    setObjectName(QStringLiteral("cartItemRow"));
    applyFrame();
    setCursor(Qt::PointingHandCursor);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(AppWidth::s10), int(AppHeight::s8), int(AppWidth::s10), int(AppHeight::s8));
    row->setSpacing(int(AppWidth::s10));

    m_picture->setFixedSize(kPictureSize, kPictureSize);
    m_picture->setAlignment(Qt::AlignCenter);
    row->addWidget(m_picture);

    auto* text = new QVBoxLayout;
    text->setSpacing(int(AppHeight::s5));
    m_name->setFont(getSemiBoldStyle(14).font);
    m_name->setWordWrap(true);
    text->addWidget(m_name);
    auto* priceRow = new QHBoxLayout;
    priceRow->setSpacing(int(AppWidth::s6));
    priceRow->addWidget(m_price);
    auto* mark = new QLabel(this);
    mark->setPixmap(PrimaryIcon::pixmap(QStringLiteral("assets/icons/edit.svg"), Qt::darkYellow, 14, 2.0));
    m_editMark = mark;
    priceRow->addWidget(m_editMark);
    priceRow->addStretch();
    text->addLayout(priceRow);
    row->addLayout(text, 1);

    m_quantity->setFont(getBoldStyle(14).font);
    m_quantity->setToolTip(QStringLiteral("%1 (%2 / %3)")
                               .arg(trKey(QStringLiteral("edit_item_quantity_label")),
                                    salesKeyText(SalesAction::moreQuantity),
                                    salesKeyText(SalesAction::lessQuantity)));
    row->addWidget(m_quantity);

    m_reset = iconButton(QStringLiteral("assets/icons/restore.svg"), ColorManager::primary, this);
    m_reset->setToolTip(trKey(QStringLiteral("edit_item_reset")));
    row->addWidget(m_reset);
    m_remove = iconButton(QStringLiteral("assets/icons/remove_red.svg"), ColorManager::error, this);
    m_remove->setToolTip(withSalesKey(QStringLiteral("حذف"), SalesAction::removeLine));
    row->addWidget(m_remove);

    connect(m_reset, &QToolButton::clicked, this, &CartItemRow::resetPressed);
    connect(m_remove, &QToolButton::clicked, this, &CartItemRow::removePressed);
    connect(&m_images, &NetworkImageCache::finished, this, &CartItemRow::onPictureFetched);
}

void CartItemRow::setItem(const CartItem& item)
{
    const bool newPicture = pictureUrl(item) != pictureUrl(m_item) || m_picture->pixmap().isNull();
    m_item = item;
    m_name->setText(item.product.name);
    // Icon buttons are named for a screen reader by what they do to which line.
    m_reset->setAccessibleName(trKey(QStringLiteral("edit_item_reset")) + QStringLiteral(" - ") +
                               item.product.name);
    m_remove->setAccessibleName(QStringLiteral("حذف ") + item.product.name);
    m_price->setAmount(item.unitPrice, QStringLiteral("+ "));
    const bool edited = item.unitPrice != item.basePrice;
    m_editMark->setVisible(edited);
    m_reset->setVisible(edited);
    m_quantity->setText(u'×' + QString::number(item.quantity));
    if (newPicture)
        showPicture();
}

void CartItemRow::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    applyFrame();
}

void CartItemRow::applyFrame()
{
    setStyleSheet(
        QStringLiteral("#cartItemRow { background: white; border: %1px solid %2; border-radius: %3px; }")
            .arg(m_selected ? 2 : 1)
            .arg(m_selected ? ColorManager::primary.name() : ColorManager::divider.name())
            .arg(int(AppRadius::s12)));
}

void CartItemRow::showPicture()
{
    const QString url = pictureUrl(m_item);
    QImage picture;
    if (!url.isEmpty() && m_images.request(url) == NetworkImageCache::Status::Ready)
        picture = m_images.image(url);
    m_showsProductPicture = !picture.isNull();
    const QPixmap shown = m_showsProductPicture ? QPixmap::fromImage(picture) : QPixmap(placeholderAsset);
    m_picture->setPixmap(
        shown.scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void CartItemRow::onPictureFetched(const QString& url)
{
    if (url == pictureUrl(m_item))
        showPicture();
}

void CartItemRow::mousePressEvent(QMouseEvent* event)
{
    // Taken here so that the release, which opens the editor, comes back to the row.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CartItemRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    QFrame::mouseReleaseEvent(event);
}
