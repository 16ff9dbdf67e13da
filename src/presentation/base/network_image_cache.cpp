#include "presentation/base/network_image_cache.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace
{
constexpr int transferTimeoutMs = 30'000;
// A product picture far bigger than this is not a product picture.
constexpr qint64 maxBytes = 10ll * 1024 * 1024;
} // namespace

NetworkImageCache::NetworkImageCache(QNetworkAccessManager* network, qint64 budgetBytes, QObject* parent)
    : QObject(parent), m_network(network), m_images(static_cast<qsizetype>(budgetBytes / 1024))
{
}

NetworkImageCache::Status NetworkImageCache::request(const QString& url)
{
    if (m_images.contains(url))
        return Status::Ready;
    if (m_failed.contains(url))
        return Status::Failed;
    if (m_loading.contains(url))
        return Status::Loading;
    const QUrl address(url);
    if (!address.isValid() ||
        (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https"))) {
        m_failed.insert(url);
        return Status::Failed;
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    m_loading.insert(url);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, url, reply] { onReply(url, reply); });
    return Status::Loading;
}

QImage NetworkImageCache::image(const QString& url) const
{
    const QImage* held = m_images.object(url);
    return held ? *held : QImage();
}

void NetworkImageCache::onReply(const QString& url, QNetworkReply* reply)
{
    reply->deleteLater();
    m_loading.remove(url);
    QImage picture;
    if (reply->error() == QNetworkReply::NoError)
        picture.loadFromData(reply->readAll());
    if (picture.isNull()) {
        m_failed.insert(url);
    } else {
        const auto cost = static_cast<qsizetype>(std::max<qint64>(1, picture.sizeInBytes() / 1024));
        if (!m_images.insert(url, new QImage(std::move(picture)), cost))
            m_failed.insert(url); // larger than the whole budget
    }
    Q_EMIT finished(url);
}
