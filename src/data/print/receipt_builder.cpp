#include "data/print/receipt_builder.h"

#include "data/print/escpos_generator.h"
#include "data/print/receipt_text.h"

#include <QBuffer>
#include <QImageReader>

#include <utility>

namespace
{
const QString codeTable = QStringLiteral("CP1256");

// A logo needs no more; anything bigger is refused before it is decoded.
constexpr qint64 maxLogoPixels = 4096LL * 4096;

int count(const auto& list)
{
    return static_cast<int>(list.size());
}
} // namespace

ReceiptBuilder::ReceiptBuilder(CapabilityProfile profile, Clock clock)
    : m_profile(std::move(profile)), m_clock(std::move(clock))
{
}

QImage ReceiptBuilder::decodeLogo(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > maxLogoPixels)
        return {};
    QImage image;
    if (!reader.read(&image) || image.isNull() || qint64(image.width()) * image.height() > maxLogoPixels)
        return {};
    if (image.width() <= maxLogoWidth)
        return image;
    const int height = static_cast<int>(qint64(image.height()) * maxLogoWidth / image.width());
    if (height < 1)
        return {};
    return image.scaled(maxLogoWidth, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void ReceiptBuilder::bitmapTextLine(EscPosGenerator& gen, const QString& text, TextAlign align, bool bold,
                                    bool doubleSize) const
{
    if (gen.failed())
        return;
    if (hasNonAscii(text)) {
        gen.rasterImage(m_renderer.renderText(text, align, bold, doubleSize ? 36 : 22), align);
        return;
    }
    const int size = doubleSize ? 2 : 1;
    gen.text(encodeToCp1256(text), EscPosStyle{align, bold, size, size, codeTable});
}

void ReceiptBuilder::bitmapTotalLine(EscPosGenerator& gen, const QString& label, const QString& value,
                                     bool bold) const
{
    if (gen.failed())
        return;
    if (hasNonAscii(label) || hasNonAscii(value)) {
        gen.rasterImage(m_renderer.renderLabeledLine(label, value, bold, false), TextAlign::center);
        return;
    }
    gen.row({
        {encodeToCp1256(label), 6, EscPosStyle{TextAlign::right, bold, 1, 1, codeTable}},
        {encodeToCp1256(value), 6, EscPosStyle{TextAlign::left, bold, 1, 1, codeTable}},
    });
}

void ReceiptBuilder::bitmapRow3(EscPosGenerator& gen, const std::array<QString, 3>& texts) const
{
    if (gen.failed())
        return;
    if (std::ranges::any_of(texts, hasNonAscii)) {
        gen.rasterImage(m_renderer.renderRow3(texts), TextAlign::center);
        return;
    }
    gen.row({
        {encodeToCp1256(texts[0]), 2, EscPosStyle{TextAlign::left, true, 1, 1, codeTable}},
        {encodeToCp1256(texts[1]), 6, EscPosStyle{TextAlign::center, true, 1, 1, codeTable}},
        {encodeToCp1256(texts[2]), 4, EscPosStyle{TextAlign::right, true, 1, 1, codeTable}},
    });
}

ReceiptBuilder::Bytes ReceiptBuilder::buildReceipt(const std::optional<QByteArray>& logo,
                                                   const ReceiptData& data, const Tenant& tenant) const
{
    EscPosGenerator gen(m_profile);
    gen.initialize();
    if (logo) {
        const QImage image = decodeLogo(*logo);
        if (!image.isNull()) {
            gen.columnImage(image);
            gen.feed(1);
        }
    }
    bitmapTextLine(gen, tenant.name, TextAlign::center, true, true);
    gen.feed(1);
    bitmapTextLine(gen, QStringLiteral("Simplified Tax Invoice"));
    bitmapTextLine(gen, QStringLiteral("فاتورة ضريبية مبسطة"));
    gen.separator();
    if (!data.invoiceNumber.isEmpty()) {
        // Drawn as a frame: box-drawing characters wide enough for the box do
        // not fit the rendered line.
        for (const QImage& part :
             m_renderer.renderBoxedLine(QStringLiteral("رقم الفاتورة : ") + data.invoiceNumber, 22))
            gen.rasterImage(part, TextAlign::center);
        gen.feed(1);
    }
    if (!tenant.address.isEmpty())
        bitmapTextLine(gen, tenant.address);
    bitmapTextLine(gen, QStringLiteral("الرقم الضريبي : ") + tenant.taxNumber);
    bitmapTextLine(gen, QStringLiteral("Printed At: ") + formatDateTime(m_clock()));
    gen.feed(1);
    bitmapTotalLine(gen, QStringLiteral("رقم الطلب"), data.orderNumber);
    bitmapTotalLine(gen, QStringLiteral("اسم العميل"), data.clientName);
    if (!data.clientPhone.isEmpty())
        bitmapTotalLine(gen, QStringLiteral("رقم الهاتف"), data.clientPhone);
    gen.feed(1);
    bitmapTextLine(gen, formatDateTime(data.date), TextAlign::left);
    gen.separator();
    bitmapRow3(gen, {QStringLiteral("Qty"), QStringLiteral("Item"), QStringLiteral("Price")});
    gen.separator();
    for (const ReceiptLineItem& item : data.items)
        bitmapRow3(gen, {QString::number(item.quantity), item.name, formatCurrency(item.price)});
    gen.separator();
    bitmapTotalLine(gen, QStringLiteral("المجموع"), formatCurrency(data.subtotal));
    bitmapTotalLine(gen,
                    u'(' + QString::number(data.vatPercentage, 'f', 1) + QStringLiteral("%) القيمة المضافة"),
                    formatCurrency(data.vatAmount));
    gen.separator();
    bitmapTotalLine(gen, QStringLiteral("الاجمالي"), formatCurrency(data.total), true);
    gen.separator();
    bitmapTotalLine(gen, QStringLiteral("وسيلة الدفع : ") + data.paymentMethod,
                    formatCurrency(data.paidAmount));
    bitmapTextLine(gen, QStringLiteral("Products Count ") + QString::number(count(data.items)));
    gen.feed(1);
    gen.feed(1);
    const QString qrText = data.zatcaInfo && !data.zatcaInfo->qrCode.isEmpty()
                               ? data.zatcaInfo->qrCode
                               : data.qrCode.value_or(QString());
    if (!qrText.isEmpty()) {
        gen.qrCode(qrText);
        gen.feed(1);
    }
    gen.feed(2);
    gen.feed(2);
    gen.lineFeed();
    gen.lineFeed();
    gen.cut();
    return gen.result();
}

ReceiptBuilder::Bytes ReceiptBuilder::buildProductListReceipt(const ProductListReceiptData& data) const
{
    EscPosGenerator gen(m_profile);
    gen.initialize();
    bitmapTextLine(gen, QStringLiteral("قائمة المنتجات المطلوبة"));
    bitmapTextLine(gen, QStringLiteral("Ordered Products List"));
    gen.separator();
    bitmapTotalLine(gen, QStringLiteral("رقم الطلب"), data.orderNumber);
    bitmapTotalLine(gen, QStringLiteral("التاريخ"), formatDateTime(data.date));
    if (!data.clientName.isEmpty())
        bitmapTotalLine(gen, QStringLiteral("العميل"), data.clientName);
    gen.separator();
    bitmapRow3(gen, {QStringLiteral("#"), QStringLiteral("المنتج"), QStringLiteral("الكمية")});
    gen.separator();
    int number = 0;
    int quantity = 0;
    for (const ProductListItemData& item : data.items) {
        bitmapRow3(gen, {QString::number(++number), item.name, QString::number(item.quantity)});
        quantity += item.quantity;
    }
    gen.separator();
    bitmapTotalLine(gen, QStringLiteral("إجمالي الأصناف"), QString::number(count(data.items)));
    bitmapTotalLine(gen, QStringLiteral("إجمالي الكمية"), QString::number(quantity));
    gen.feed(1);
    const QString now = formatDateTime(m_clock());
    bitmapTextLine(gen, QStringLiteral("تم الطباعة: ") + now);
    bitmapTextLine(gen, QStringLiteral("Printed: ") + now);
    gen.feed(2);
    gen.lineFeed();
    gen.lineFeed();
    gen.cut();
    return gen.result();
}
