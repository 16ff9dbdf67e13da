#include "presentation/home/viewModel/barcode_scan_recognizer.h"

#include <Qt>

#include <algorithm>

namespace
{
// Longer than any code a scanner sends, so that keys never grow the buffer.
constexpr std::size_t reservedChars = 128;
} // namespace

BarcodeScanRecognizer::BarcodeScanRecognizer()
{
    m_buffer.reserve(reservedChars);
}

std::optional<QString> BarcodeScanRecognizer::keyDown(int key, const QString& text, qint64 nowMs)
{
    pruneStaleBuffer(nowMs);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!m_buffer.empty() && bufferTimeSpanMs() <= scanSpanMs)
            return flushBarcode();
        m_buffer.clear();
        return std::nullopt;
    }
    if (text.isEmpty())
        m_buffer.clear();
    else
        m_buffer.push_back({text, nowMs});
    return std::nullopt;
}

qint64 BarcodeScanRecognizer::bufferTimeSpanMs() const
{
    if (m_buffer.size() < 2)
        return 0;
    return m_buffer.back().timeMs - m_buffer.front().timeMs;
}

void BarcodeScanRecognizer::pruneStaleBuffer(qint64 nowMs)
{
    std::erase_if(m_buffer, [limit = nowMs - staleAgeMs](const TimedChar& c) { return c.timeMs < limit; });
}

QString BarcodeScanRecognizer::flushBarcode()
{
    QString code;
    for (const TimedChar& c : m_buffer)
        code += c.character;
    m_buffer.clear();
    return code;
}
