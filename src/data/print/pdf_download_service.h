#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <expected>

// Why a download failed: the transport error's text form, shown as it is.
struct PdfDownloadError {
    QString text;

    bool operator==(const PdfDownloadError&) const = default;
};

// The body exactly as received. (Wrapped: a bare QByteArray converts from
// nullptr, which makes std::expected's comparisons recurse inside QCoro's
// awaiter on GCC 12.)
struct DownloadedPdf {
    QByteArray bytes;

    bool operator==(const DownloadedPdf&) const = default;
};

using PdfDownloadResult = std::expected<DownloadedPdf, PdfDownloadError>;

// Fetches an order's invoice PDF from the back office.
class PdfDownloadService
{
public:
    virtual ~PdfDownloadService() = default;
    virtual QCoro::Task<PdfDownloadResult> downloadOrderPdf(QString orderId) = 0;
};
