#pragma once

#include "data/print/invoice_pdf_data.h"

#include <QString>
#include <QUrl>

#include <expected>
#include <functional>

enum class OpenResultType { done, error };

// What happened when the written file was handed to the desktop.
struct OpenResult {
    OpenResultType type = OpenResultType::error;
    QString message;

    bool operator==(const OpenResult&) const = default;
};

// Hands a local file to the desktop's default application; true when accepted.
using FileLauncher = std::function<bool(const QUrl&)>;

// The system's temporary folder ("" when the platform has none).
QString systemTempFolder();

// The desktop's default application, through QDesktopServices.
bool openWithDesktop(const QUrl& fileUrl);

// Writes the invoice to `tempFolder`/fileName (replacing an older copy, flushed
// to disk) and hands the file to `launch`. The unexpected branch carries the
// reason the file could not be written: no temporary folder, a file name that
// is not a plain name, or a failed write.
std::expected<OpenResult, QString> openInvoicePdf(const InvoicePdfData& data,
                                                  const QString& tempFolder = systemTempFolder(),
                                                  const FileLauncher& launch = openWithDesktop);
