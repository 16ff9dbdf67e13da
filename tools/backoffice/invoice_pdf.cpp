#include "invoice_pdf.h"

#include <QBuffer>
#include <QDateTime>
#include <QJsonArray>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <qrencode.h>

#include <memory>

namespace
{

constexpr int kDpi = 150;
constexpr int kPageWidth = 1240; // A4 at 150 dpi
constexpr int kPageHeight = 1754;
constexpr int kMargin = 90;

// Keeps a left-to-right value (number, phone, code) in one piece inside Arabic text.
QString ltr(const QString& value)
{
    return QChar(0x2066) + value + QChar(0x2069);
}

QString money(double value)
{
    return ltr(QString::number(value, 'f', 2)) + QStringLiteral(" ر.س");
}

// Draws the QR symbol of `text` with its quiet zone into `area`.
void drawQr(QPainter& painter, const QString& text, const QRectF& area)
{
    const QByteArray utf8 = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        return;
    const int quiet = 2;
    const int modules = code->width + 2 * quiet;
    const double cell = std::min(area.width(), area.height()) / modules;
    painter.fillRect(QRectF(area.topLeft(), QSizeF(cell * modules, cell * modules)), Qt::white);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                painter.fillRect(
                    QRectF(area.left() + (x + quiet) * cell, area.top() + (y + quiet) * cell, cell, cell),
                    Qt::black);
}

} // namespace

InvoicePdf::InvoicePdf(QString fontFamily) : m_fontFamily(std::move(fontFamily)) {}

QByteArray InvoicePdf::render(const QJsonObject& order, const QJsonObject& shop) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(kDpi);
    writer.setTitle(QStringLiteral("Invoice %1").arg(order.value("invoiceNumber").toString()));
    writer.setCreator(QStringLiteral("tarvendo-backoffice"));

    QPainter painter;
    if (!painter.begin(&writer))
        return {};
    painter.setLayoutDirection(Qt::RightToLeft);
    const auto font = [this](int points, QFont::Weight weight = QFont::Normal) {
        QFont f(m_fontFamily);
        f.setPointSize(points);
        f.setWeight(weight);
        return f;
    };
    const int width = kPageWidth - 2 * kMargin;
    int y = kMargin;
    // One line of text across the page; `align` in right-to-left terms.
    const auto line = [&](const QString& text, const QFont& f, Qt::Alignment align = Qt::AlignRight) {
        painter.setFont(f);
        const int height = painter.fontMetrics().height() + 8;
        painter.drawText(QRect(kMargin, y, width, height), align | Qt::AlignVCenter, text);
        y += height;
    };
    const auto rule = [&] {
        y += 10;
        painter.setPen(QPen(Qt::gray, 2));
        painter.drawLine(kMargin, y, kMargin + width, y);
        painter.setPen(Qt::black);
        y += 14;
    };

    line(QStringLiteral("فاتورة ضريبية مبسطة"), font(20, QFont::Bold), Qt::AlignHCenter);
    line(QStringLiteral("Simplified Tax Invoice"), font(11), Qt::AlignHCenter);
    rule();
    line(shop.value("name").toString(), font(15, QFont::Bold));
    line(shop.value("address").toString(), font(10));
    line(QStringLiteral("الرقم الضريبي: %1").arg(ltr(shop.value("vatNumber").toString())), font(10));
    line(QStringLiteral("السجل التجاري: %1    الهاتف: %2")
             .arg(ltr(shop.value("crNumber").toString()), ltr(shop.value("phone").toString())),
         font(10));
    rule();
    const QDateTime date = QDateTime::fromString(order.value("date").toString(), Qt::ISODate);
    line(QStringLiteral("رقم الفاتورة: %1").arg(ltr(order.value("invoiceNumber").toString())),
         font(11, QFont::DemiBold));
    line(QStringLiteral("رقم الطلب: %1").arg(ltr(order.value("orderNumber").toString())), font(10));
    line(QStringLiteral("التاريخ: %1")
             .arg(ltr(date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")))),
         font(10));
    const QJsonObject client = order.value("erpClient").toObject();
    if (!client.isEmpty())
        line(QStringLiteral("العميل: %1  %2")
                 .arg(client.value("name").toString(), ltr(client.value("phone").toString())),
             font(10));
    rule();

    // Item table, right to left: name, quantity, unit price, amount.
    const int columns[] = {width * 46 / 100, width * 14 / 100, width * 20 / 100, width * 20 / 100};
    const auto row = [&](const QStringList& cells, const QFont& f) {
        painter.setFont(f);
        const int height = painter.fontMetrics().height() + 12;
        if (y + height > kPageHeight - kMargin) {
            writer.newPage();
            y = kMargin;
        }
        int right = kMargin + width;
        for (int i = 0; i < 4; ++i) {
            const QRect cell(right - columns[i], y, columns[i], height);
            painter.drawText(cell.adjusted(6, 0, -6, 0),
                             (i == 0 ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(cells[i], Qt::ElideRight, cell.width() - 12));
            right -= columns[i];
        }
        y += height;
    };
    row({QStringLiteral("الصنف"), QStringLiteral("الكمية"), QStringLiteral("سعر الوحدة"),
         QStringLiteral("المبلغ")},
        font(10, QFont::Bold));
    for (const QJsonValue& value : order.value("items").toArray()) {
        const QJsonObject item = value.toObject();
        row({item.value("name").toString(), QString::number(item.value("quantity").toInteger()),
             QString::number(item.value("unitPrice").toDouble(), 'f', 2),
             QString::number(item.value("finalAmount").toDouble(), 'f', 2)},
            font(10));
    }
    rule();

    const double total = order.value("totalAmount").toDouble();
    const double vat = order.value("totalTaxAmount").toDouble();
    const QString rate = total > 0 ? QString::number(vat / total * 100.0, 'f', 0) : QStringLiteral("0");
    const auto amount = [&](const QString& label, double value, const QFont& f) {
        painter.setFont(f);
        const int height = painter.fontMetrics().height() + 8;
        painter.drawText(QRect(kMargin, y, width, height), Qt::AlignRight | Qt::AlignVCenter, label);
        painter.drawText(QRect(kMargin, y, width, height), Qt::AlignLeft | Qt::AlignVCenter, money(value));
        y += height;
    };
    amount(QStringLiteral("الإجمالي قبل الضريبة"), total, font(11));
    amount(QStringLiteral("ضريبة القيمة المضافة (%1)").arg(ltr(rate + QLatin1Char('%'))), vat, font(11));
    amount(QStringLiteral("الإجمالي شامل الضريبة"), order.value("totalWithTax").toDouble(),
           font(12, QFont::Bold));
    amount(QStringLiteral("المبلغ المدفوع"), order.value("paidAmount").toDouble(), font(11));

    const QString qr = order.value("zatcaQrCode").toString();
    if (!qr.isEmpty()) {
        const int side = 300;
        if (y + side + 40 > kPageHeight - kMargin) {
            writer.newPage();
            y = kMargin;
        }
        drawQr(painter, qr, QRectF((kPageWidth - side) / 2.0, y + 30, side, side));
    }
    painter.end();
    return bytes;
}
