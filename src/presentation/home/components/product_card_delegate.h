#pragma once

#include <QAbstractItemDelegate>
#include <QCache>
#include <QPixmap>

class NetworkImageCache;

// Paints one product card: picture, name on one line, price with the
// currency picture and the square add button. Pictures are asked of the
// network cache only here, so only painted cards fetch theirs.
class ProductCardDelegate : public QAbstractItemDelegate
{
    Q_OBJECT
public:
    enum class Picture {
        photo,      // the product's picture, fetched
        loading,    // the fetch still runs
        none,       // no address: the image icon
        unavailable // the fetch failed: the broken-image icon
    };

    static constexpr int addButtonSize = 48;

    explicit ProductCardDelegate(NetworkImageCache& images, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // What the card of that product shows in its picture area (starts the fetch).
    Picture pictureOf(const QModelIndex& index) const;
    // The add button inside a card; it sits at the end of the price row.
    static QRect addButtonRect(const QRect& card, Qt::LayoutDirection direction);

private:
    QPixmap icon(const QString& asset, const QColor& color, int size, qreal dpr) const;
    QPixmap scaledPhoto(const QString& url, const QSize& box, qreal dpr) const;

    NetworkImageCache& m_images;
    mutable QCache<QString, QPixmap> m_icons;
    mutable QCache<QString, QPixmap> m_photos; // scaled to their card, cost in KiB
};
