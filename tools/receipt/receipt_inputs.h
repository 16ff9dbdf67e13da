#pragma once

#include "data/print/order_receipt_data.h"
#include "domain/models/tenant.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <expected>

// Reading tarvendo-receipt's inputs; every error is one line for the user.

// The whole file, or why it cannot be read.
std::expected<QByteArray, QString> readInputFile(const QString& path);

// An order object as "/pos/orders/{id}" returns it under "data", converted
// the way the program converts a fetched order.
std::expected<OrderReceiptData, QString> decodeOrder(QByteArrayView text);
std::expected<OrderReceiptData, QString> readOrder(const QString& path);

// The shop record in its stored "TENANTINFO" form.
std::expected<Tenant, QString> readTenant(const QString& path);

// "2025-03-07T00:05:09", local time.
std::expected<QDateTime, QString> parseNow(const QString& text);

// Writes the whole file, or says why not.
std::expected<void, QString> writeOutputFile(const QString& path, const QByteArray& bytes);
