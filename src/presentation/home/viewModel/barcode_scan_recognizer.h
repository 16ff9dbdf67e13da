#pragma once

#include <QString>

#include <optional>
#include <vector>

// Tells a keyboard-wedge scanner from a person at the keyboard by speed: a
// scanner types the whole code within scanSpanMs and finishes with Enter.
// Fed with every key-down of the application (wall-clock milliseconds); it
// never waits and adds at most one buffer entry per key.
class BarcodeScanRecognizer
{
public:
    static constexpr qint64 staleAgeMs = 500;
    static constexpr qint64 scanSpanMs = 150;

    BarcodeScanRecognizer();

    // One key went down. `key` is a Qt::Key, `text` the character it typed ("" for
    // Shift, arrows, function keys...). Returns the code when this key is the
    // Enter that ends a scan.
    std::optional<QString> keyDown(int key, const QString& text, qint64 nowMs);

    // Time between the first and the last buffered character; 0 below two.
    qint64 bufferTimeSpanMs() const;
    bool isBufferEmpty() const { return m_buffer.empty(); }

private:
    struct TimedChar {
        QString character;
        qint64 timeMs = 0;
    };

    void pruneStaleBuffer(qint64 nowMs);
    QString flushBarcode();

    std::vector<TimedChar> m_buffer;
};
