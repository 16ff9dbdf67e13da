#include "data/print/decoder/decoded_job_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace
{
std::expected<void, QString> writeFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return std::unexpected(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return {};
}
} // namespace

DecodedJobWriter::DecodedJobWriter(QString folder, EscPosDecoder decoder)
    : m_folder(QDir(folder).absolutePath()), m_decoder(std::move(decoder))
{
}

QString DecodedJobWriter::freeBaseName(const QString& prefix) const
{
    const QDir dir(m_folder);
    for (int n = 1;; ++n) {
        const QString base = QStringLiteral("%1-%2").arg(prefix).arg(n, 3, 10, QChar('0'));
        if (dir.entryList({base + QStringLiteral(".*"), base + QStringLiteral("-*.png")}, QDir::Files)
                .isEmpty())
            return base;
    }
}

std::expected<DecodedJob, QString> DecodedJobWriter::write(const QString& baseName,
                                                           const QByteArray& bytes) const
{
    // The base name comes from our own callers, but a name that climbs out of the folder is refused all the
    // same.
    if (baseName.isEmpty() || baseName.contains(QLatin1Char('/')) || baseName.contains(QLatin1Char('\\')) ||
        baseName.startsWith(QLatin1Char('.')))
        return std::unexpected(QStringLiteral("invalid job name '%1'").arg(baseName));
    if (!QDir().mkpath(m_folder))
        return std::unexpected(QStringLiteral("cannot create folder %1").arg(m_folder));

    const QDir dir(m_folder);
    DecodedJob job;
    const QString binPath = dir.filePath(baseName + QStringLiteral(".bin"));
    if (auto written = writeFile(binPath, bytes); !written)
        return std::unexpected(written.error());
    job.files.append(binPath);

    const EscPosDecodeResult result = m_decoder.decode(bytes);
    QJsonArray pictures;
    for (qsizetype i = 0; i < result.pages.size(); ++i) {
        const QString pngPath = dir.filePath(QStringLiteral("%1-%2.png").arg(baseName).arg(i + 1));
        if (!result.pages[i].save(pngPath, "PNG"))
            return std::unexpected(QStringLiteral("cannot write %1").arg(pngPath));
        job.files.append(pngPath);
        pictures.append(QFileInfo(pngPath).fileName());
    }

    QJsonObject json = result.summary.toJson();
    json["pictures"] = pictures;
    const QString jsonPath = dir.filePath(baseName + QStringLiteral(".json"));
    if (auto written = writeFile(jsonPath, QJsonDocument(json).toJson(QJsonDocument::Indented)); !written)
        return std::unexpected(written.error());
    job.files.append(jsonPath);
    job.summary = result.summary;
    return job;
}
