#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Pictures fetched over HTTP(S) once per address and kept, within a byte
// budget, for the screen that owns the cache. Only addresses somebody asked
// for are fetched, so a catalogue of any size costs what is on screen.
class NetworkImageCache : public QObject
{
    Q_OBJECT
public:
    enum class Status { Loading, Ready, Failed };

    static constexpr qint64 defaultBudgetBytes = 96ll * 1024 * 1024;

    explicit NetworkImageCache(QNetworkAccessManager* network, qint64 budgetBytes = defaultBudgetBytes,
                               QObject* parent = nullptr);

    // Starts a fetch unless the picture is held, loading or known to fail.
    // Addresses that are not http(s) fail at once.
    Status request(const QString& url);
    // The picture when `request` says Ready; a null image otherwise.
    QImage image(const QString& url) const;

Q_SIGNALS:
    // A fetch ended (either way); ask `request` again for the outcome.
    void finished(const QString& url);

private:
    void onReply(const QString& url, QNetworkReply* reply);

    QNetworkAccessManager* m_network;
    QCache<QString, QImage> m_images;
    QSet<QString> m_loading;
    QSet<QString> m_failed;
};
