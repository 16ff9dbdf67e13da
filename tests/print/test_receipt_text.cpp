#include "data/print/decoder/code_page_table.h"
#include "data/print/receipt_text.h"

#include <QtTest>

#include <iconv.h>

namespace
{
// The system's own Windows-1256 table: one byte to UTF-8.
QString iconvCp1256(unsigned char byte)
{
    iconv_t cd = iconv_open("UTF-8", "CP1256");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1))
        return {};
    return QString::fromUtf8(out, static_cast<qsizetype>(sizeof out - outLeft));
}
} // namespace

class TestReceiptText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every byte of the upper half round-trips through the system's table.
    void cp1256MatchesIconv()
    {
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const QString decoded = iconvCp1256(static_cast<unsigned char>(byte));
            QVERIFY2(decoded.size() == 1,
                     qPrintable(QStringLiteral("iconv has no CP1256 byte %1").arg(byte, 0, 16)));
            QCOMPARE(encodeToCp1256(decoded), QByteArray(1, static_cast<char>(byte)));
        }
    }

    // The printer emulation decodes with the table the receipts encode with:
    // every defined byte comes back, an undefined one is never produced.
    void codePagesRoundTrip_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::newRow("CP437") << "CP437";
        QTest::newRow("CP1252") << "CP1252";
        QTest::newRow("CP1256") << "CP1256";
    }
    void codePagesRoundTrip()
    {
        QFETCH(QString, codePage);
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const QChar decoded = CodePageTable::toUnicode(codePage, static_cast<quint8>(byte));
            const QByteArray expected = decoded == QChar::ReplacementCharacter
                                            ? QByteArray("?")
                                            : QByteArray(1, static_cast<char>(byte));
            QCOMPARE(CodePageTable::fromUnicode(codePage, QString(decoded)), expected);
        }
        QCOMPARE(CodePageTable::fromUnicode(u"CP999", u"abc"), QByteArray());
    }

    void cp1256Encoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ASCII passes through")
            << QStringLiteral("Qty 2 @ 12.50\t~") << QByteArray("Qty 2 @ 12.50\t~");
        QTest::newRow("Arabic letters") << QStringLiteral("\u0627\u0644\u0645") << QByteArray("\xC7\xE1\xE3");
        QTest::newRow("missing letter") << QStringLiteral("a\u0101b") << QByteArray("a?b");
        QTest::newRow("astral code point is one '?'") << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
        QTest::newRow("euro, NBSP") << QStringLiteral("\u20AC\u00A0") << QByteArray("\x80\xA0");
    }
    void cp1256Encoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(encodeToCp1256(text), expected);
    }

    void nonAscii_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("DEL is ASCII") << QStringLiteral("abc\x7f") << false;
        QTest::newRow("U+0080") << QStringLiteral("abc\u0080") << true;
        QTest::newRow("currency sign") << QStringLiteral("12.50 ر.س") << true;
        QTest::newRow("box drawing") << QStringLiteral("\u2500") << true;
        QTest::newRow("emoji") << QStringLiteral("\U0001F600") << true;
    }
    void nonAscii()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(hasNonAscii(text), expected);
    }

    void dateTime_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("expected");
        QTest::newRow("midnight is 12 AM")
            << QDateTime(QDate(2025, 3, 7), QTime(0, 5, 9)) << "2025/03/07 12:05:09 AM";
        QTest::newRow("noon is 12 PM")
            << QDateTime(QDate(2025, 12, 31), QTime(12, 0, 0)) << "2025/12/31 12:00:00 PM";
        QTest::newRow("11 AM") << QDateTime(QDate(2024, 1, 2), QTime(11, 59, 59)) << "2024/01/02 11:59:59 AM";
        QTest::newRow("13 -> 01 PM") << QDateTime(QDate(2024, 1, 2), QTime(13, 1, 2))
                                     << "2024/01/02 01:01:02 PM";
        QTest::newRow("23 -> 11 PM") << QDateTime(QDate(2024, 1, 2), QTime(23, 0, 0))
                                     << "2024/01/02 11:00:00 PM";
        QTest::newRow("no conversion of a UTC time")
            << QDateTime(QDate(2025, 3, 7), QTime(22, 30, 0), Qt::UTC) << "2025/03/07 10:30:00 PM";
        QTest::newRow("year unpadded")
            << QDateTime(QDate(999, 1, 1), QTime(1, 0, 0)) << "999/01/01 01:00:00 AM";
    }
    void dateTime()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, expected);
        QCOMPARE(formatDateTime(at), expected);
    }

    void currency_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("12.5") << 12.5 << QStringLiteral("12.50 ر.س");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.00 ر.س");
        QTest::newRow("no thousands separator") << 1234567.891 << QStringLiteral("1234567.89 ر.س");
        QTest::newRow("rounds") << 2.999 << QStringLiteral("3.00 ر.س");
        QTest::newRow("half a halala up, as the screen shows it") << 9.975 << QStringLiteral("9.98 ر.س");
    }
    void currency()
    {
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(formatCurrency(amount), expected);
    }
};

QTEST_MAIN(TestReceiptText)
#include "test_receipt_text.moc"
