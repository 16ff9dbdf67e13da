#pragma once

#include "data/print/bitmap_text_renderer.h"
#include "data/print/capability_profile.h"
#include "data/print/product_list_receipt_data.h"
#include "data/print/receipt_data.h"
#include "data/print/text_align.h"
#include "domain/models/tenant.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <array>
#include <expected>
#include <functional>
#include <optional>

class EscPosGenerator;

// Lays out the two receipts of an order as ESC/POS byte streams for 80 mm paper:
// a line of pure ASCII goes as printer text in Windows-1256, any other line as a
// rendered raster image. A build fails (as a value) only for an unknown code
// page or an unencodable QR text; logo problems just leave the logo out.
class ReceiptBuilder
{
public:
    using Clock = std::function<QDateTime()>;
    using Bytes = std::expected<QByteArray, QString>;

    static constexpr int maxLogoWidth = 380;

    explicit ReceiptBuilder(CapabilityProfile profile, Clock clock = &QDateTime::currentDateTime);

    Bytes buildReceipt(const std::optional<QByteArray>& logo, const ReceiptData& data,
                       const Tenant& tenant) const;
    Bytes buildProductListReceipt(const ProductListReceiptData& data) const;

    // The logo as printed: decoded and scaled down to 380 dots when wider; a null
    // image when it cannot be used.
    static QImage decodeLogo(const QByteArray& bytes);

private:
    void bitmapTextLine(EscPosGenerator& gen, const QString& text, TextAlign align = TextAlign::center,
                        bool bold = false, bool doubleSize = false) const;
    void bitmapTotalLine(EscPosGenerator& gen, const QString& label, const QString& value,
                         bool bold = false) const;
    void bitmapRow3(EscPosGenerator& gen, const std::array<QString, 3>& texts) const;

    CapabilityProfile m_profile;
    Clock m_clock;
    BitmapTextRenderer m_renderer;
};
