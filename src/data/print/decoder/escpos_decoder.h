#pragma once

#include "data/print/decoder/escpos_summary.h"
#include "data/print/decoder/paper_canvas.h"

#include <QByteArrayView>
#include <QHash>
#include <QImage>
#include <QList>

struct EscPosDecoderOptions {
    // ESC t numbers to code-page names, as the printer's capability profile lists them.
    QHash<int, QString> codeTables = defaultCodeTables();
    int maxPageHeight = PaperCanvas::kDefaultMaxHeight;
    // The paper of all pages of one job together; beyond it the job is cut short.
    int maxJobHeight = PaperCanvas::kDefaultMaxJobHeight;

    static QHash<int, QString> defaultCodeTables();
};

struct EscPosDecodeResult {
    QList<QImage> pages; // one per cut, then the uncut rest if anything was printed on it
    EscPosSummary summary;
};

// Plays an ESC/POS byte stream on an emulated 80 mm receipt printer (576 dots, font A
// cells of 12 x 24 dots) and returns the paper it printed plus a summary. Any byte
// stream is accepted: unknown or malformed commands are skipped and reported, a
// stream that ends inside a command is reported as truncated, and so is one that
// needs more paper than the job's roll holds (the rest of it is not printed).
// Printer text is drawn with a font, so a QGuiApplication must exist.
class EscPosDecoder
{
public:
    explicit EscPosDecoder(EscPosDecoderOptions options = {});

    EscPosDecodeResult decode(QByteArrayView bytes) const;

private:
    EscPosDecoderOptions m_options;
};
