/*
 * Replays timed key presses into a BarcodeScanRecognizer and compares the codes it hands back with
 * the expected ones. A row is a list of presses ending in Enter; they go through keyDown in order,
 * and a returned code is collected. The rows pin the timing limits from both sides, since speed is
 * what tells a scanner from a person.
 */
#include "presentation/home/viewModel/barcode_scan_recognizer.h"

#include <QTest>

namespace
{
struct KeyPress {
    int key;
    QString text;
    qint64 timeMs;
};
using Presses = QList<KeyPress>;

// The key code is 0 because a character is recognised by its text; only Enter and Shift presses
// carry a real key code here.
KeyPress ch(const char* text, qint64 t)
{
    return {0, QString::fromUtf8(text), t};
}
KeyPress enter(qint64 t)
{
    return {Qt::Key_Return, QStringLiteral("\r"), t};
}
KeyPress keypadEnter(qint64 t)
{
    return {Qt::Key_Enter, QStringLiteral("\r"), t};
}
KeyPress shift(qint64 t)
{
    return {Qt::Key_Shift, QString(), t};
}

// Characters typed `step` ms apart from `start`, then Enter `step` ms later.
Presses typed(const char* code, qint64 start, qint64 step)
{
    Presses presses;
    // For "4001" at 20 ms steps the characters fall at 0, 20, 40 and 60 ms after the start and
    // Enter at 80.
    qint64 t = start;
    for (const QChar c : QString::fromUtf8(code)) {
        presses.append({0, QString(c), t});
        t += step;
    }
    presses.append(enter(t));
    return presses;
}
} // namespace

// Lets a list of presses travel through a QTest column, which stores its values by metatype.
Q_DECLARE_METATYPE(Presses)

class TestBarcodeScanRecognizer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recognisesScans_data();
    void recognisesScans();
};

void TestBarcodeScanRecognizer::recognisesScans_data()
{
    QTest::addColumn<Presses>("presses");
    QTest::addColumn<QStringList>("codes");

    const qint64 epoch = 1'760'000'000'000; // wall-clock milliseconds, as the key hook gives them
    QTest::newRow("scanner at 20 ms steps") << typed("4001", epoch, 20) << QStringList{"4001"};
    // The four characters span 300 ms from first to last, so this counts as typing and gives no
    // code.
    QTest::newRow("person at 100 ms steps") << typed("4001", epoch, 100) << QStringList{};
    // Three steps of 50 ms put the last character exactly 150 ms after the first, and the limit is
    // inclusive. The next row goes 1 ms over it.
    QTest::newRow("span of exactly 150 ms") << typed("1234", epoch, 50) << QStringList{"1234"};
    QTest::newRow("span of 151 ms") << Presses{ch("1", epoch), ch("2", epoch + 151), enter(epoch + 160)}
                                    << QStringList{};
    QTest::newRow("one character then Enter 600 ms later")
        << Presses{ch("7", epoch), enter(epoch + 600)} << QStringList{};
    QTest::newRow("one character then Enter within 500 ms")
        << Presses{ch("7", epoch), enter(epoch + 400)} << QStringList{"7"};
    QTest::newRow("Enter exactly 500 ms after the character")
        << Presses{ch("7", epoch), enter(epoch + 500)} << QStringList{"7"};
    // Shift throws away "12", so only what follows it, "A3", is sent.
    QTest::newRow("Shift restarts the buffer")
        << Presses{ch("1", epoch),      ch("2", epoch + 10), shift(epoch + 20),
                   ch("A", epoch + 30), ch("3", epoch + 40), enter(epoch + 50)}
        << QStringList{"A3"};
    QTest::newRow("keypad Enter ends a scan")
        << Presses{ch("9", epoch), ch("8", epoch + 15), keypadEnter(epoch + 30)} << QStringList{"98"};
    QTest::newRow("Enter with nothing buffered") << Presses{enter(epoch)} << QStringList{};
    // Had "q" stayed in the buffer, the span would be 620 ms and the scan would be lost. It is
    // dropped for its age, and "12" comes through.
    QTest::newRow("stale key before a scan is pruned")
        << Presses{ch("q", epoch), ch("1", epoch + 600), ch("2", epoch + 620), enter(epoch + 640)}
        << QStringList{"12"};
    // The first Enter falls at 20 ms and the second scan starts at 40. Both go to the same
    // recognizer, so the first must leave nothing behind.
    QTest::newRow("two scans in a row")
        << typed("12", epoch, 10) + typed("34", epoch + 40, 10) << QStringList{"12", "34"};
}

void TestBarcodeScanRecognizer::recognisesScans()
{
    QFETCH(Presses, presses);
    QFETCH(QStringList, codes);

    // A new recognizer for each row, so no buffered key carries over.
    BarcodeScanRecognizer recognizer;
    QStringList sent;
    for (const KeyPress& press : presses) {
        if (auto code = recognizer.keyDown(press.key, press.text, press.timeMs))
            sent.append(*code);
    }
    QCOMPARE(sent, codes);
    // Every sequence here ends with an Enter, which always empties the buffer.
    QVERIFY(recognizer.isBufferEmpty());
}

QTEST_GUILESS_MAIN(TestBarcodeScanRecognizer)
#include "test_barcode_scan_recognizer.moc"
