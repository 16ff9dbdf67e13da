#pragma once

#include "data/print/decoder/escpos_decoder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <expected>

struct DecodedJob {
    EscPosSummary summary;
    QStringList files; // absolute paths, the raw bytes first, then the pictures, then the summary
};

// Keeps what a printer received and what it printed, side by side in one folder:
// <base>.bin (the bytes as received), <base>-<n>.png (page n, from 1) and <base>.json (the summary).
class DecodedJobWriter
{
public:
    explicit DecodedJobWriter(QString folder, EscPosDecoder decoder = EscPosDecoder());

    const QString& folder() const { return m_folder; }

    // A base name that no file in the folder uses yet: <prefix>-001, <prefix>-002, ...
    QString freeBaseName(const QString& prefix) const;

    std::expected<DecodedJob, QString> write(const QString& baseName, const QByteArray& bytes) const;

private:
    QString m_folder;
    EscPosDecoder m_decoder;
};
