#include "presentation/home/components/product_card_delegate.h"

#include "app/text_extensions.h"
#include "presentation/base/network_image_cache.h"
#include "presentation/base/primary_icon.h"
#include "presentation/home/components/product_grid_model.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"

#include <QPainter>
#include <QPainterPath>

namespace
{
constexpr int kPadding = 10;
constexpr int kGap = 8;
constexpr int kPlaceholderIcon = 40;
constexpr int kCurrencyIcon = 18;
constexpr int kPhotoBudgetKiB = 16 * 1024; // a few screens of cards

const QColor kCardBorder{0xEC, 0xED, 0xF3};
const QColor kPictureFill{0xF4, 0xF5, 0xF9};

const QFont& nameFont()
{
    static const QFont font = getMediumStyle(14).font;
    return font;
}

const QFont& priceFont()
{
    static const QFont font = getBoldStyle(16).font;
    return font;
}

struct CardLayout {
    QRect picture;
    QRect name;
    QRect priceRow;
};

CardLayout layoutOf(const QRect& card)
{
    const QRect inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const int nameHeight = QFontMetrics(nameFont()).height();
    CardLayout layout;
    layout.priceRow = QRect(inner.left(), inner.bottom() - ProductCardDelegate::addButtonSize + 1,
                            inner.width(), ProductCardDelegate::addButtonSize);
    layout.name = QRect(inner.left(), layout.priceRow.top() - kGap - nameHeight, inner.width(), nameHeight);
    layout.picture =
        QRect(inner.left(), inner.top(), inner.width(), qMax(0, layout.name.top() - kGap - inner.top()));
    return layout;
}
} // namespace

ProductCardDelegate::ProductCardDelegate(NetworkImageCache& images, QObject* parent)
    : QAbstractItemDelegate(parent), m_images(images), m_icons(64), m_photos(kPhotoBudgetKiB)
{
}

QSize ProductCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The grid decides card sizes from its width and column count.
    return {200, 250};
}

QRect ProductCardDelegate::addButtonRect(const QRect& card, Qt::LayoutDirection direction)
{
    const QRect row = layoutOf(card).priceRow;
    const int x = direction == Qt::RightToLeft ? row.left() : row.right() - addButtonSize + 1;
    return {x, row.top(), addButtonSize, addButtonSize};
}

ProductCardDelegate::Picture ProductCardDelegate::pictureOf(const QModelIndex& index) const
{
    const QString url = index.data(ProductGridModel::ImageRole).toString();
    if (url.isEmpty())
        return Picture::none;
    switch (m_images.request(url)) {
    case NetworkImageCache::Status::Ready:
        return Picture::photo;
    case NetworkImageCache::Status::Loading:
        return Picture::loading;
    case NetworkImageCache::Status::Failed:
        break;
    }
    return Picture::unavailable;
}

QPixmap ProductCardDelegate::icon(const QString& asset, const QColor& color, int size, qreal dpr) const
{
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(asset, color.name()).arg(size).arg(dpr);
    if (const QPixmap* held = m_icons.object(key))
        return *held;
    const QPixmap pixmap = PrimaryIcon::pixmap(asset, color, size, dpr);
    m_icons.insert(key, new QPixmap(pixmap));
    return pixmap;
}

QPixmap ProductCardDelegate::scaledPhoto(const QString& url, const QSize& box, qreal dpr) const
{
    const QString key = QStringLiteral("%1|%2x%3|%4").arg(url).arg(box.width()).arg(box.height()).arg(dpr);
    if (const QPixmap* held = m_photos.object(key))
        return *held;
    const QImage original = m_images.image(url);
    if (original.isNull())
        return {};
    // Fills the box; what sticks out is cut evenly on both sides.
    const QSize target = box * dpr;
    const QImage covering = original.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap scaled = QPixmap::fromImage(covering.copy(QRect(
        QPoint((covering.width() - target.width()) / 2, (covering.height() - target.height()) / 2), target)));
    scaled.setDevicePixelRatio(dpr);
    const auto cost = qMax<qsizetype>(1, qsizetype(scaled.width()) * scaled.height() * 4 / 1024);
    m_photos.insert(key, new QPixmap(scaled), cost);
    return scaled;
}

void ProductCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const QRect card = option.rect;
    const CardLayout layout = layoutOf(card);
    const bool rtl = option.direction == Qt::RightToLeft;
    const qreal dpr = painter->device()->devicePixelRatioF();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(kCardBorder, 1));
    painter->setBrush(ColorManager::white);
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), AppRadius::s12, AppRadius::s12);

    // Picture.
    painter->setPen(Qt::NoPen);
    painter->setBrush(kPictureFill);
    painter->drawRoundedRect(layout.picture, AppRadius::s8, AppRadius::s8);
    const Picture picture = pictureOf(index);
    if (picture == Picture::photo) {
        const QPixmap photo =
            scaledPhoto(index.data(ProductGridModel::ImageRole).toString(), layout.picture.size(), dpr);
        const QSize shown = photo.deviceIndependentSize().toSize();
        QPainterPath clip;
        clip.addRoundedRect(layout.picture, AppRadius::s8, AppRadius::s8);
        painter->save();
        painter->setClipPath(clip);
        painter->drawPixmap(
            QRect(QPoint(), shown).translated(layout.picture.center() - QRect(QPoint(), shown).center()),
            photo);
        painter->restore();
    } else if (picture != Picture::loading) {
        const QString asset = picture == Picture::none ? QStringLiteral("assets/icons/image.svg")
                                                       : QStringLiteral("assets/icons/broken_image.svg");
        const int size = qMin(kPlaceholderIcon, qMin(layout.picture.width(), layout.picture.height()));
        if (size > 0) {
            const QRect target(layout.picture.center() - QPoint(size / 2, size / 2), QSize(size, size));
            painter->drawPixmap(target, icon(asset, ColorManager::grey, size, dpr));
        }
    }

    // Name, one line.
    painter->setFont(nameFont());
    painter->setPen(ColorManager::black);
    const QString name = index.data(Qt::DisplayRole).toString();
    const QString shownName = QFontMetrics(nameFont()).elidedText(name, Qt::ElideRight, layout.name.width());
    painter->drawText(layout.name, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), shownName);

    // Price, a blank and the currency picture at the start; the add button at the end.
    const QString price = formatMoney(index.data(ProductGridModel::PriceRole).toDouble());
    painter->setFont(priceFont());
    const QFontMetrics priceMetrics(priceFont());
    const int priceWidth = priceMetrics.horizontalAdvance(price);
    const int blank = priceMetrics.horizontalAdvance(QLatin1Char(' '));
    const QRect row = layout.priceRow;
    const int priceX = rtl ? row.right() + 1 - priceWidth : row.left();
    painter->drawText(QRect(priceX, row.top(), priceWidth, row.height()), Qt::AlignVCenter, price);
    const int currencyX = rtl ? priceX - blank - kCurrencyIcon : priceX + priceWidth + blank;
    painter->drawPixmap(
        QRect(currencyX, row.center().y() - kCurrencyIcon / 2, kCurrencyIcon, kCurrencyIcon),
        icon(QStringLiteral("assets/icons/currency.svg"), ColorManager::black, kCurrencyIcon, dpr));

    const QRect add = addButtonRect(card, option.direction);
    painter->setBrush(ColorManager::primary);
    painter->drawRoundedRect(add, AppRadius::s10, AppRadius::s10);
    const int plus = int(AppSize::s24);
    painter->drawPixmap(QRect(add.center() - QPoint(plus / 2 - 1, plus / 2 - 1), QSize(plus, plus)),
                        icon(QStringLiteral("assets/icons/plus.svg"), ColorManager::white, plus, dpr));
    painter->restore();
}
