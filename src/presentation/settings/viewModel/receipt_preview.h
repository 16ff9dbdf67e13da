#pragma once

#include "data/print/capability_profile.h"
#include "data/print/decoder/escpos_summary.h"
#include "data/print/order_receipt_data.h"
#include "data/print/print_mode.h"
#include "domain/models/tenant.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>

// One printer as the preview shows it: its name for the cashier and its print mode.
struct ReceiptPreviewPrinter {
    QString name;
    PrintMode mode = PrintMode::mainInvoice;
};

// What the printers of one print mode would print for the sample order.
struct ReceiptPreviewSection {
    QStringList printers;
    PrintMode mode = PrintMode::mainInvoice;
    QByteArray bytes;
    QList<QImage> pages;
    EscPosSummary summary;
};

// A sample order laid out for the shop exactly as a real print lays it out
// (same receipts, same print-mode assembly, bundled logo), then played on the
// emulated receipt printer. Plain data in and out, so it can run on a worker
// thread; a QGuiApplication must exist.
class ReceiptPreview
{
public:
    using Clock = std::function<QDateTime()>;

    explicit ReceiptPreview(CapabilityProfile profile, Clock clock = &QDateTime::currentDateTime);

    static OrderReceiptData sampleOrder(const QDateTime& date);

    // One section per print mode in use, in the order the printers first use it.
    std::expected<QList<ReceiptPreviewSection>, QString>
    render(const Tenant& tenant, const QList<ReceiptPreviewPrinter>& printers) const;

private:
    CapabilityProfile m_profile;
    Clock m_clock;
};
