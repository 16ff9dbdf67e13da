#include "demo_pictures.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace
{

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

DemoPictures::DemoPictures(QString fontFamily) : m_fontFamily(std::move(fontFamily)) {}

QByteArray DemoPictures::logo(const QString& shopName)
{
    if (!m_logo.isEmpty() && shopName == m_logoName)
        return m_logo;
    QImage image(380, 140, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setLayoutDirection(Qt::RightToLeft);
    // A leaf in a ring at the right, the shop's name beside it.
    painter.setPen(QPen(Qt::black, 6));
    painter.drawEllipse(QRectF(262, 18, 104, 104));
    QPainterPath leaf;
    leaf.moveTo(314, 38);
    leaf.cubicTo(350, 60, 340, 96, 314, 104);
    leaf.cubicTo(288, 96, 278, 60, 314, 38);
    painter.fillPath(leaf, Qt::black);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(QPointF(314, 46), QPointF(314, 100));
    QFont font(m_fontFamily);
    font.setPixelSize(34);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(8, 10, 244, 120), Qt::AlignCenter | Qt::TextWordWrap, shopName);
    painter.end();
    m_logoName = shopName;
    m_logo = png(image);
    return m_logo;
}

QByteArray DemoPictures::product(qint64 id, const QString& name, qint64 categoryId)
{
    if (const QByteArray* cached = m_products.object(id))
        return *cached;
    const QColor ground = QColor::fromHsv(static_cast<int>((categoryId * 47) % 360), 70, 240);
    const QColor ink = ground.darker(260);
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setLayoutDirection(Qt::RightToLeft);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(30, 24, 180, 132), 18, 18);
    // A package shape that differs from product to product.
    painter.setBrush(ink);
    switch (id % 3) {
    case 0:
        painter.drawEllipse(QRectF(86, 44, 68, 92));
        break;
    case 1:
        painter.drawRoundedRect(QRectF(80, 50, 80, 86), 10, 10);
        break;
    default:
        painter.drawRect(QRectF(104, 40, 32, 20));
        painter.drawRoundedRect(QRectF(90, 60, 60, 80), 14, 14);
        break;
    }
    QFont font(m_fontFamily);
    font.setPixelSize(22);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(12, 164, 216, 70), Qt::AlignCenter | Qt::TextWordWrap, name);
    painter.end();
    const QByteArray bytes = png(image);
    m_products.insert(id, new QByteArray(bytes));
    return bytes;
}
