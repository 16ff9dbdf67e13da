#pragma once

#include "data/print/capability_profile.h"
#include "data/print/text_align.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <expected>
#include <optional>

// The printer's text style. An empty codeTable means "no ESC t".
struct EscPosStyle {
    TextAlign align = TextAlign::left;
    bool bold = false;
    int width = 1; // character magnification, 1..8
    int height = 1;
    QString codeTable = {};

    bool operator==(const EscPosStyle&) const = default;
};

// One cell of a text row on the 12-unit grid; `text` is already encoded.
struct EscPosColumn {
    QByteArray text;
    int width = 1;
    EscPosStyle style;
};

// Writes ESC/POS commands for an 80 mm printer (558 dots, 48 characters of
// font A) into one byte stream. Style commands are sent only when a value
// changes. The first error (an unknown code page, an unencodable QR text, a
// malformed row) is kept, later commands are ignored, and result() returns it.
class EscPosGenerator
{
public:
    static constexpr int lineDots = 558;
    static constexpr int lineChars = 48;
    static constexpr double charDots = 11.625;
    static constexpr int columnGap = 5;

    explicit EscPosGenerator(CapabilityProfile profile);

    void initialize();
    void text(const QByteArray& encoded, const EscPosStyle& style);
    void separator();
    void row(const QList<EscPosColumn>& columns);
    void feed(int lines);
    void lineFeed();
    // GS v 0, one bit per dot; `image` is read as RGBA, alpha ignored.
    void rasterImage(const QImage& image, TextAlign align);
    // ESC * in 24-dot bands (the logo); fully transparent pixels stay blank.
    void columnImage(const QImage& image);
    void qrCode(const QString& text);
    void cut();

    bool failed() const { return m_error.has_value(); }
    std::expected<QByteArray, QString> result() const;

private:
    void styleBlock(const EscPosStyle& style);
    void position(double dots);
    void fail(const QString& message);

    CapabilityProfile m_profile;
    QByteArray m_out;
    std::optional<QString> m_error;
    TextAlign m_align = TextAlign::left;
    bool m_bold = false;
    int m_width = 1;
    int m_height = 1;
};
