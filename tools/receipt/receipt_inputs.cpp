#include "receipt_inputs.h"

#include "app/app_prefs.h"
#include "data/mapper/mappers.h"
#include "data/network/json_reader.h"
#include "data/response/responses.h"

#include <QFile>
#include <QSaveFile>

std::expected<QByteArray, QString> readInputFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

std::expected<OrderReceiptData, QString> decodeOrder(QByteArrayView text)
{
    const auto order = JsonReader::readAnswer<OrderDetailsDataResponse>(text);
    if (!order)
        return std::unexpected(order.error().description);
    return toReceiptData(toDomain(*order));
}

std::expected<OrderReceiptData, QString> readOrder(const QString& path)
{
    const auto text = readInputFile(path);
    if (!text)
        return std::unexpected(text.error());
    const auto order = decodeOrder(*text);
    if (!order)
        return std::unexpected(QStringLiteral("%1 is not an order: %2").arg(path, order.error()));
    return order;
}

std::expected<Tenant, QString> readTenant(const QString& path)
{
    const auto text = readInputFile(path);
    if (!text)
        return std::unexpected(text.error());
    const auto tenant = decodeTenantInfo(QString::fromUtf8(*text));
    if (!tenant)
        return std::unexpected(
            QStringLiteral("%1 is not a shop record (the stored TENANTINFO JSON object with "
                           "id, name, logo, phone, email, address, taxNumber, vatNumber, "
                           "status and setupCompleted)")
                .arg(path));
    return *tenant;
}

std::expected<QDateTime, QString> parseNow(const QString& text)
{
    const QDateTime now = QDateTime::fromString(text, Qt::ISODate);
    if (!now.isValid())
        return std::unexpected(
            QStringLiteral("--now \"%1\" is not a date and time like 2025-03-07T00:05:09").arg(text));
    return now;
}

std::expected<void, QString> writeOutputFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return std::unexpected(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return {};
}
