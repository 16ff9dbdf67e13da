#include "presentation/base/primary_icon.h"

#include "presentation/resources/color_manager.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QSvgRenderer>

namespace
{
QString resourcePath(const QString& assetPath)
{
    return assetPath.startsWith(u':') ? assetPath : QStringLiteral(":/") + assetPath;
}
} // namespace

PrimaryIcon::PrimaryIcon(const QString& assetPath, QWidget* parent)
    : QWidget(parent), m_assetPath(assetPath), m_color(ColorManager::grey)
{
    setFixedSize(kDefaultSize, kDefaultSize);
}

void PrimaryIcon::setAssetPath(const QString& assetPath)
{
    m_assetPath = assetPath;
    update();
}

void PrimaryIcon::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QPixmap PrimaryIcon::pixmap(const QString& assetPath, const QColor& color, int size, qreal devicePixelRatio)
{
    const int pixels = qCeil(size * devicePixelRatio);
    QPixmap result(pixels, pixels);
    result.fill(Qt::transparent);
    QSvgRenderer renderer(resourcePath(assetPath));
    QPainter painter(&result);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    // Keep the drawing's shape, paint it in the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    painter.end();
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

QIcon PrimaryIcon::icon(const QString& assetPath, const QColor& color, int size)
{
    return QIcon(pixmap(assetPath, color, size, 2.0));
}

void PrimaryIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap(m_assetPath, m_color, width(), devicePixelRatioF()));
}

void PrimaryIcon::lead(QLineEdit* field, const QIcon& icon)
{
    field->addAction(icon, QLineEdit::LeadingPosition)->setText(field->placeholderText());
}
