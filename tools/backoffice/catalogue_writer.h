#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class BackofficeStore;
class QSqlQuery;

// Writes the "/pos/products" answer as JSON text directly (building 100,000
// JSON objects first takes seconds) and keeps the whole catalogue's answer one
// product at a time: an order re-writes only the products it changed; a change
// through another connection (the set-price command) re-writes everything.
class CatalogueWriter
{
public:
    explicit CatalogueWriter(BackofficeStore& store);

    std::optional<QByteArray> body(const QString& search, std::optional<qint64> categoryId,
                                   const QString& mediaBase);
    // Products this process changed.
    void productsChanged(const QList<qint64>& ids);
    void invalidate();

private:
    struct Lookups {
        QHash<qint64, QByteArray> categories, subCategories, brands, vats;
    };
    std::optional<Lookups> loadLookups();
    QByteArray productText(const QSqlQuery& row, const Lookups& lookups, const QByteArray& imageBase);
    bool rewriteChanged(const QByteArray& imageBase);
    qint64 dataVersion();

    BackofficeStore& m_store;
    QList<QByteArray> m_products; // one JSON object per product, in id order
    QHash<qint64, qsizetype> m_positions;
    QSet<qint64> m_changed;
    QByteArray m_body;
    qint64 m_version = -1; // -1: nothing kept
    QString m_mediaBase;
    QString m_lastUom;
    QByteArray m_lastUomText;
};
