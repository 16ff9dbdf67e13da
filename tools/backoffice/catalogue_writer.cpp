#include "catalogue_writer.h"

#include "backoffice_store.h"

#include <QLocale>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace
{

const QString kColumns =
    QStringLiteral("SELECT id, name, sku, price, stock, category_id, sub_category_id, brand_id, vat_id, uom "
                   "FROM products");

void appendText(QByteArray& out, const QVariant& value)
{
    if (value.isNull()) {
        out += "null";
        return;
    }
    const QByteArray utf8 = value.toString().toUtf8();
    out += '"';
    const bool plain = std::none_of(utf8.begin(), utf8.end(), [](char c) {
        return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    });
    if (plain) {
        out += utf8;
    } else {
        for (const char c : utf8) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendNumber(QByteArray& out, double value)
{
    out += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

void appendId(QByteArray& out, const QVariant& value)
{
    out += value.isNull() ? QByteArray("null") : QByteArray::number(value.toLongLong());
}

QByteArray named(const QHash<qint64, QByteArray>& names, const QVariant& id)
{
    return id.isNull() ? QByteArray("null") : names.value(id.toLongLong(), QByteArray("null"));
}

// The answer around the products, copied once.
QByteArray wrap(const QList<QByteArray>& products)
{
    const QByteArray head = "{\"data\":[";
    const QByteArray tail = "],\"total\":" + QByteArray::number(products.size()) + '}';
    qsizetype size = head.size() + tail.size() + products.size();
    for (const QByteArray& product : products)
        size += product.size();
    QByteArray body;
    body.reserve(size);
    body += head;
    for (qsizetype i = 0; i < products.size(); ++i) {
        if (i > 0)
            body += ',';
        body += products[i];
    }
    body += tail;
    return body;
}

} // namespace

CatalogueWriter::CatalogueWriter(BackofficeStore& store) : m_store(store) {}

void CatalogueWriter::productsChanged(const QList<qint64>& ids)
{
    for (qint64 id : ids)
        m_changed.insert(id);
}

void CatalogueWriter::invalidate()
{
    m_version = -1;
    m_products.clear();
    m_positions.clear();
    m_changed.clear();
    m_body.clear();
}

qint64 CatalogueWriter::dataVersion()
{
    QSqlQuery query(m_store.database());
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next())
        return -2;
    return query.value(0).toLongLong();
}

std::optional<CatalogueWriter::Lookups> CatalogueWriter::loadLookups()
{
    // The few category, sub-category, brand and VAT records are written once and
    // pasted into every product that names them.
    Lookups lookups;
    const auto load = [this](const QString& sql, QHash<qint64, QByteArray>& names) {
        QSqlQuery query(m_store.database());
        query.prepare(sql);
        if (!m_store.exec(query))
            return false;
        while (query.next()) {
            QByteArray text;
            appendText(text, query.value(1));
            names.insert(query.value(0).toLongLong(), text);
        }
        return true;
    };
    QSqlQuery vats(m_store.database());
    vats.prepare(QStringLiteral("SELECT id, title, percentage FROM vats"));
    if (!load(QStringLiteral("SELECT id, name FROM categories"), lookups.categories) ||
        !load(QStringLiteral("SELECT id, name FROM sub_categories"), lookups.subCategories) ||
        !load(QStringLiteral("SELECT id, name FROM brands"), lookups.brands) || !m_store.exec(vats))
        return std::nullopt;
    while (vats.next()) {
        QByteArray text = "{\"id\":" + QByteArray::number(vats.value(0).toLongLong()) + ",\"title\":";
        appendText(text, vats.value(1));
        text += ",\"percentage\":";
        appendNumber(text, vats.value(2).toDouble());
        lookups.vats.insert(vats.value(0).toLongLong(), text + '}');
    }
    return lookups;
}

QByteArray CatalogueWriter::productText(const QSqlQuery& row, const Lookups& lookups,
                                        const QByteArray& imageBase)
{
    const QByteArray id = QByteArray::number(row.value(0).toLongLong());
    const QVariant category = row.value(5);
    const QVariant subCategory = row.value(6);
    const QVariant brand = row.value(7);
    QByteArray text;
    text.reserve(512);
    text += "{\"id\":" + id;
    text += ",\"name\":";
    appendText(text, row.value(1));
    text += ",\"sku\":";
    appendText(text, row.value(2));
    text += ",\"price\":";
    appendNumber(text, row.value(3).toDouble());
    text += ",\"stock\":" + QByteArray::number(row.value(4).toLongLong());
    text += ",\"categoryId\":" + QByteArray::number(category.toLongLong());
    text += ",\"categoryName\":" + named(lookups.categories, category);
    text += ",\"subCategoryId\":";
    appendId(text, subCategory);
    text += ",\"subCategoryName\":" + named(lookups.subCategories, subCategory);
    text += ",\"brandName\":" + named(lookups.brands, brand);
    text += ",\"brandId\":";
    appendId(text, brand);
    text += ",\"vat\":" + named(lookups.vats, row.value(8));
    // Nearly every product has the same unit.
    const QString uom = row.value(9).toString();
    if (uom != m_lastUom || m_lastUomText.isEmpty()) {
        m_lastUom = uom;
        m_lastUomText.clear();
        appendText(m_lastUomText, uom);
    }
    text += ",\"discount\":null,\"uom\":{\"id\":1,\"name\":" + m_lastUomText;
    text += "},\"image\":\"" + imageBase + id + ".png\"}";
    return text;
}

bool CatalogueWriter::rewriteChanged(const QByteArray& imageBase)
{
    const auto lookups = loadLookups();
    if (!lookups)
        return false;
    QSqlQuery query(m_store.database());
    query.prepare(kColumns + QStringLiteral(" WHERE id = ?"));
    for (qint64 id : std::as_const(m_changed)) {
        const auto position = m_positions.constFind(id);
        if (position == m_positions.constEnd())
            return false;
        query.bindValue(0, id);
        if (!m_store.exec(query) || !query.next())
            return false;
        m_products[*position] = productText(query, *lookups, imageBase);
    }
    m_changed.clear();
    m_body = wrap(m_products);
    return true;
}

std::optional<QByteArray> CatalogueWriter::body(const QString& search, std::optional<qint64> categoryId,
                                                const QString& mediaBase)
{
    const QByteArray imageBase = (mediaBase + QStringLiteral("/media/products/")).toUtf8();
    const bool whole = search.isEmpty() && !categoryId;
    const qint64 version = dataVersion();
    if (whole && m_version >= 0 && version == m_version && mediaBase == m_mediaBase) {
        if (m_changed.isEmpty())
            return m_body;
        if (rewriteChanged(imageBase))
            return m_body;
    }

    const auto lookups = loadLookups();
    if (!lookups)
        return std::nullopt;
    QString sql = kColumns + QStringLiteral(" WHERE 1 = 1");
    if (!search.isEmpty())
        sql += QStringLiteral(" AND (name LIKE ? ESCAPE '\\' OR sku LIKE ? ESCAPE '\\')");
    if (categoryId)
        sql += QStringLiteral(" AND category_id = ?");
    sql += QStringLiteral(" ORDER BY id");
    QSqlQuery query(m_store.database());
    query.setForwardOnly(true);
    query.prepare(sql);
    if (!search.isEmpty()) {
        query.addBindValue(BackofficeStore::containsPattern(search));
        query.addBindValue(BackofficeStore::containsPattern(search));
    }
    if (categoryId)
        query.addBindValue(*categoryId);
    if (!m_store.exec(query))
        return std::nullopt;

    QList<QByteArray> products;
    QHash<qint64, qsizetype> positions;
    while (query.next()) {
        if (whole)
            positions.insert(query.value(0).toLongLong(), products.size());
        products.append(productText(query, *lookups, imageBase));
    }
    QByteArray body = wrap(products);
    if (whole) {
        m_products = std::move(products);
        m_positions = std::move(positions);
        m_changed.clear();
        m_body = body;
        m_version = version;
        m_mediaBase = mediaBase;
    }
    return body;
}
