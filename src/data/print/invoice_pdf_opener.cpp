#include "data/print/invoice_pdf_opener.h"

#include <QDesktopServices>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace
{

// The name comes from the back office's order number: only a plain file name
// may reach the file system, so nothing lands outside the temporary folder and
// the same names work on Windows.
bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringView(u"/\\<>:\"|?*").contains(c))
            return false;
    }
    return true;
}

} // namespace

QString systemTempFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

bool openWithDesktop(const QUrl& fileUrl)
{
    return QDesktopServices::openUrl(fileUrl);
}

std::expected<OpenResult, QString> openInvoicePdf(const InvoicePdfData& data, const QString& tempFolder,
                                                  const FileLauncher& launch)
{
    if (tempFolder.isEmpty() || !QDir(tempFolder).exists())
        return std::unexpected(QStringLiteral("Unable to get temporary directory"));
    if (!isPlainFileName(data.fileName))
        return std::unexpected(QStringLiteral("Invalid invoice file name: \"%1\"").arg(data.fileName));

    const QString path = tempFolder + QLatin1Char('/') + data.fileName;
    // QSaveFile replaces an older copy only once the new one is complete and
    // synced, so the viewer never sees a half-written invoice.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data.bytes) != data.bytes.size() || !file.commit())
        return std::unexpected(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));

    if (launch(QUrl::fromLocalFile(path)))
        return OpenResult{OpenResultType::done, QStringLiteral("done")};
    return OpenResult{OpenResultType::error, QStringLiteral("there are some errors when open %1").arg(path)};
}
