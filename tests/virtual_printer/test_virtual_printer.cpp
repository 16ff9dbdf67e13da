/*
 * Starts the built printer program as a separate process for each scenario and checks it from
 * outside, through client sockets, the lines it logs and the files it leaves behind. Most tests
 * follow one path: start a printer with some options, send bytes to its port, wait for the log
 * line of that connection or job, then open the job's files by the base name taken from that line.
 * Waiting for the line comes first because the program runs concurrently and the files are looked
 * up through it. Fault options such as refusing, stalling or closing early are tested on the
 * client socket as well as in the log.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "virtual_printer_process.h"

#include <memory>

// The built tarvendo-virtual-printer, driven from client sockets as a till would.
namespace
{
// Initialise; centre, bold, 2 x 2; a line; back to left, not bold, 1 x 1; a line; feed 2; full cut.
const QByteArray kReceipt = QByteArray::fromHex("1b40 1b6101 1c2e 1b4501 1d2111") + "Tarvendo" +
                            QByteArray::fromHex("0a 1d2100 1b4500 1b6100") + "Total 12.50" +
                            QByteArray::fromHex("0a 1b6402 1d5600");
// Both kicks are 11 bytes: initialise (2), two line feeds (2), ESC p with pin selector and two
// pulse times (5), two line feeds (2). The kick command therefore starts at offset 4, which the
// summary check relies on.
const QByteArray kKickPin2 = QByteArray::fromHex("1b400a0a1b700019fa0a0a");
const QByteArray kKickPin5 = QByteArray::fromHex("1b400a0a1b7001c8c80a0a");

// Sends one job on a fresh connection and closes it, as the till does.
bool sendJob(quint16 port, const QByteArray& bytes)
{
    // Returns a bool rather than using QVERIFY, which on failure only returns from the function it
    // stands in; callers wrap the call in QVERIFY so that their test ends.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return false;
    // write() only queues the bytes. disconnectFromHost() lets the queue drain before it closes,
    // so the job isn't cut off.
    socket.write(bytes);
    socket.disconnectFromHost();
    // The socket may already be unconnected at this point, for example when there was nothing to
    // send, and waitForDisconnected() returns false in that state. Hence the state is tested
    // first.
    return socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(5000);
}

} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows for its namesake.
// Tests that need a running printer create their own, so job and connection numbers start from 1
// in each and no test depends on another's output.
class TestVirtualPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before the other slots; if it fails, Qt Test skips them, so a missing executable gives
    // one clear failure showing its path.
    void initTestCase()
    {
        QVERIFY2(QFile::exists(VirtualPrinter::executable()), qPrintable(VirtualPrinter::executable()));
    }

    void eachConnectionIsAJobWithBytesPicturesAndSummary()
    {
        VirtualPrinter printer({});
        QVERIFY(printer.started());

        QVERIFY(sendJob(printer.port, kReceipt));
        // Each job's line is awaited before the next job is sent, which keeps the numbers 1, 2 and
        // 3 tied to the receipt, the pin 2 kick and the pin 5 kick.
        const QString receiptLine = printer.waitForLine(QRegularExpression("^job 1: "));
        QVERIFY2(receiptLine.contains(
                     QStringLiteral("%1 bytes, pages=1 cuts=1 qr=0 kicks=none unknown=0 truncated=no")
                         .arg(kReceipt.size())),
                 qPrintable(receiptLine));
        // The till kicks pin 2 and pin 5 on connections of their own.
        QVERIFY(sendJob(printer.port, kKickPin2));
        QVERIFY(
            !printer.waitForLine(QRegularExpression("^job 2: 11 bytes, pages=0 .* kicks=pin2 ")).isEmpty());
        QVERIFY(sendJob(printer.port, kKickPin5));
        const QString pin5Line =
            printer.waitForLine(QRegularExpression("^job 3: 11 bytes, pages=0 .* kicks=pin5 "));
        QVERIFY(!pin5Line.isEmpty());
        // A connection without bytes, like a reachability check, leaves no job behind.
        QVERIFY(sendJob(printer.port, {}));
        QVERIFY(!printer.waitForLine(QRegularExpression("closed without data$")).isEmpty());

        const QString base = jobBase(receiptLine);
        QCOMPARE(readFile(base + ".bin"), kReceipt);
        const QImage page(base + "-1.png");
        QCOMPARE(page.width(), 576);
        QVERIFY(page.height() >= 48 + 30);
        // A missing key or index yields an undefined JSON value that converts to an empty string
        // or array, so an incomplete summary fails these comparisons instead of crashing.
        const QJsonObject summary = QJsonDocument::fromJson(readFile(base + ".json")).object();
        QCOMPARE(summary["lines"][0]["text"].toString(), "Tarvendo");
        QCOMPARE(summary["lines"][0]["segments"][0]["size"].toString(), "2x2");
        QCOMPARE(summary["lines"][1]["text"].toString(), "Total 12.50");
        QCOMPARE(summary["cuts"].toArray().size(), 1);
        QCOMPARE(summary["pictures"][0].toString(), QFileInfo(base + "-1.png").fileName());

        // ESC p counts pulse times in units of 2 ms: the two 0xc8 bytes are 200 each, giving 400
        // ms on and 400 ms off.
        const QJsonObject kick = QJsonDocument::fromJson(readFile(jobBase(pin5Line) + ".json")).object();
        QCOMPARE(kick["drawerKicks"][0].toObject(),
                 (QJsonObject{{"pin", 5}, {"onMs", 400}, {"offMs", 400}, {"offset", 4}}));
        // Three jobs: the receipt with its page, two kicks without pages.
        QCOMPARE(printer.files().size(), 3 + 2 + 2);
    }

    // 2.4 KB of long feeds and cuts used to abort the printer; now the job stops
    // when its roll runs out, and the next job prints as usual.
    void aJobLongerThanTheRollIsCutShortAndThePrinterCarriesOn()
    {
        VirtualPrinter printer({});
        QVERIFY(printer.started());
        // Line spacing is set to 255, then each round feeds 255 lines and cuts, so one 6-byte
        // round asks for 255 x 255 = 65025 units of paper. The whole job is 3 + 400 x 6 = 2403
        // bytes, yet the roll ends after four cuts.
        QByteArray endless = QByteArray::fromHex("1b33ff");
        for (int i = 0; i < 400; ++i)
            endless += QByteArray::fromHex("1b64ff 1d5600");

        QVERIFY(sendJob(printer.port, endless));
        // The reported size is still that of the full job, although printing stopped early. The
        // longer timeout leaves room for four very tall pages.
        const QString line = printer.waitForLine(QRegularExpression("^job 1: "), 30000);
        QVERIFY2(line.contains(QStringLiteral("%1 bytes, pages=4 cuts=4 ").arg(endless.size())) &&
                     line.contains("truncated=yes"),
                 qPrintable(line));
        const QJsonObject summary = QJsonDocument::fromJson(readFile(jobBase(line) + ".json")).object();
        QVERIFY(summary["truncated"]["message"].toString().contains("dots of paper"));

        QVERIFY(sendJob(printer.port, kReceipt));
        QVERIFY(
            !printer.waitForLine(QRegularExpression("^job 2: .* pages=1 cuts=1 .* truncated=no ")).isEmpty());
    }

    // Status requests that open a connection are answered at once, one byte each,
    // as the printer's condition says; such a connection makes no job. Later status
    // requests in a job are listed in its summary but not answered.
    void answersStatusRequests_data()
    {
        QTest::addColumn<QStringList>("condition");
        QTest::addColumn<QByteArray>("answer"); // for DLE EOT 1, 2, 3, 4
        // 0x12 is the answer with nothing to report, and a condition sets further bits in it.
        // Cover open turns answer 1 into 0x12 | 0x08 = 0x1a and answer 2 into 0x12 | 0x04 = 0x16;
        // paper near end changes answer 4 alone, to 0x12 | 0x0c = 0x1e.
        QTest::newRow("ready") << QStringList{} << QByteArray::fromHex("12121212");
        QTest::newRow("paper end") << QStringList{"--paper-end"} << QByteArray::fromHex("1a32127e");
        QTest::newRow("paper near end") << QStringList{"--paper-near-end"} << QByteArray::fromHex("1212121e");
        QTest::newRow("cover open") << QStringList{"--cover-open"} << QByteArray::fromHex("1a161212");
        QTest::newRow("not answering") << QStringList{"--no-status"} << QByteArray();
    }
    void answersStatusRequests()
    {
        QFETCH(QStringList, condition);
        QFETCH(QByteArray, answer);
        VirtualPrinter printer(condition);
        QVERIFY(printer.started());

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, printer.port);
        QVERIFY(socket.waitForConnected(5000));
        // Ends after DLE EOT without its number. The flush pushes this part out before the rest is
        // queued, so the printer has to keep the unfinished request until more bytes come.
        socket.write(QByteArray::fromHex("100401 1004"));
        socket.flush();
        socket.write(QByteArray::fromHex("02 100403 100404")); // one request split across writes
        QByteArray received;
        QElapsedTimer waited;
        waited.start();
        // With answers expected, the loop ends as soon as four bytes are in and gives up after 5
        // s. With none expected it listens for the full 300 ms, so a stray answer would be caught
        // by the comparison.
        while (received.size() < 4 && waited.elapsed() < (answer.isEmpty() ? 300 : 5000)) {
            socket.waitForReadyRead(50);
            received += socket.readAll();
        }
        QCOMPARE(received, answer);
        socket.disconnectFromHost();
        // The pattern accepts either verb because the silent row shares this check with the
        // answering ones.
        QVERIFY(!printer
                     .waitForLine(QRegularExpression(
                         "^connection 1: (answered|ignored) status requests 1=..,2=..,3=..,4=..$"))
                     .isEmpty());

        // The request follows printable data here, so this connection is a job. It is job 1
        // although it is the second connection, and the request's offset equals the receipt's
        // length.
        QVERIFY(sendJob(printer.port, kReceipt + QByteArray::fromHex("100402")));
        const QString line = printer.waitForLine(QRegularExpression("^job 1: "));
        QVERIFY2(line.contains("status=1"), qPrintable(line));
        const QJsonObject summary = QJsonDocument::fromJson(readFile(jobBase(line) + ".json")).object();
        QCOMPARE(summary["statusRequests"][0].toObject(),
                 (QJsonObject{{"n", 2}, {"offset", kReceipt.size()}}));
        QCOMPARE(summary["unknownCommandCount"].toInt(), 0);
    }

    void refusesUntilToldToListen()
    {
        VirtualPrinter printer({"--refuse"});
        QVERIFY(printer.started());

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, printer.port);
        QVERIFY(!socket.waitForConnected(5000));
        QCOMPARE(socket.error(), QAbstractSocket::ConnectionRefusedError);

        printer.command("listen");
        // Connecting before this line appears could still be refused. The comma after the port
        // keeps a longer number with the same leading digits from matching.
        QVERIFY(!printer
                     .waitForLine(QRegularExpression(
                         QStringLiteral("^listening on 127\\.0\\.0\\.1:%1,").arg(printer.port)))
                     .isEmpty());
        QVERIFY(sendJob(printer.port, kReceipt));
        QVERIFY(!printer.waitForLine(QRegularExpression("^job 1: ")).isEmpty());

        printer.command("refuse");
        QVERIFY(!printer.waitForLine(QRegularExpression("^refusing on")).isEmpty());
        QTcpSocket again;
        again.connectToHost(QHostAddress::LocalHost, printer.port);
        QVERIFY(!again.waitForConnected(5000));
        QCOMPARE(again.error(), QAbstractSocket::ConnectionRefusedError);
    }

    void closesEachConnectionAtOnce()
    {
        VirtualPrinter printer({"--close-at-once"});
        QVERIFY(printer.started());

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, printer.port);
        QVERIFY(socket.waitForConnected(5000));
        // The connection is first established and then dropped, so the test waits for the state to
        // change; the macro runs the event loop, which lets the socket notice the close.
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 5000);
        QCOMPARE(socket.error(), QAbstractSocket::RemoteHostClosedError);
        QVERIFY(!printer.waitForLine(QRegularExpression("^connection 1 from .*: closed at once$")).isEmpty());
        QVERIFY(printer.files().isEmpty());
    }

    void stallsWithoutReading()
    {
        VirtualPrinter printer({"--stall"});
        QVERIFY(printer.started());

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, printer.port);
        QVERIFY(socket.waitForConnected(5000));
        const QByteArray big(8 * 1024 * 1024, 'x');
        qint64 handedOver = 0;
        // Counts bytes passed from Qt's own buffer to the operating system, not bytes the printer
        // has read. This is how progress is measured below.
        connect(&socket, &QTcpSocket::bytesWritten, this, [&handedOver](qint64 n) { handedOver += n; });
        socket.write(big);
        QVERIFY(!printer.waitForLine(QRegularExpression("^connection 1 from .*: accepted, never read$"))
                     .isEmpty());

        // Once the buffers between the two are full, nothing moves any more.
        qint64 before = -1;
        // Samples every 300 ms and stops once two samples agree, or after 15 rounds (4.5 s).
        // Starting from -1 forces a first round even if nothing has moved yet. If data still flows
        // in the last round, the comparison after the loop fails.
        for (int i = 0; i < 15 && handedOver != before; ++i) {
            before = handedOver;
            QTest::qWait(300);
        }
        QCOMPARE(handedOver, before);
        QVERIFY(handedOver < big.size());
        QVERIFY(socket.bytesToWrite() > 0);
        QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
    }

    void readsSlowly()
    {
        VirtualPrinter printer({"--bytes-per-second", "20000"});
        QVERIFY(printer.started());
        // Ten receipt bytes end exactly after its bold command, so the job closes on a complete
        // command; 5990 + 10 makes 6000 bytes.
        const QByteArray bytes = QByteArray(5990, 'y') + kReceipt.first(10);

        // The clock spans connecting, sending and the printer's log line, since the client may
        // finish sending long before the printer has read everything. Only a lower bound is
        // checked, so a slow machine can't fail it.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(sendJob(printer.port, bytes));
        const QString line = printer.waitForLine(QRegularExpression("^job 1: "));
        const qint64 elapsed = clock.elapsed();

        QVERIFY2(line.contains(QStringLiteral("%1 bytes").arg(bytes.size())), qPrintable(line));
        QCOMPARE(readFile(jobBase(line) + ".bin"), bytes);
        // 6000 bytes at 20000 per second take 0.3 s, read a tenth of a second at a time.
        QVERIFY2(elapsed >= 250, qPrintable(QString::number(elapsed)));
    }

    void closesAfterSomeBytes()
    {
        VirtualPrinter printer({"--close-after", "100"});
        QVERIFY(printer.started());
        // The first 100 bytes cycle through the alphabet and the rest are 'z', so a saved job that
        // is shifted or reordered won't match. The size far exceeds the limit, so plenty is left
        // unread when the printer closes.
        QByteArray bytes(200000, 'z');
        for (int i = 0; i < 100; ++i)
            bytes[i] = char('a' + i % 26);

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, printer.port);
        QVERIFY(socket.waitForConnected(5000));
        socket.write(bytes);
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 5000);
        // Closing with data still on its way can reach the client as an ordinary close or as a
        // reset, so either error is accepted.
        QVERIFY(socket.error() == QAbstractSocket::RemoteHostClosedError ||
                socket.error() == QAbstractSocket::NetworkError);

        QVERIFY(!printer.waitForLine(QRegularExpression("^connection 1 from .*: closed after 100 bytes$"))
                     .isEmpty());
        const QString line = printer.waitForLine(QRegularExpression("^job 1: 100 bytes, "));
        QVERIFY(!line.isEmpty());
        QCOMPARE(readFile(jobBase(line) + ".bin"), bytes.first(100));
    }

    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        // Each row has one fault: this one gives a valid address, and the others supply --out so
        // that its absence can't be what is reported.
        QTest::newRow("no output folder")
            << QStringList{"--listen", "127.0.0.1:0"} << "--out DIR is required";
        QTest::newRow("two fault modes")
            << QStringList{"--out", "x", "--stall", "--close-at-once"} << "at most one";
        QTest::newRow("listen without port") << QStringList{"--out", "x", "--listen", "127.0.0.1"}
                                             << "--listen needs an IP address and a port";
        QTest::newRow("host name instead of address") << QStringList{"--out", "x", "--listen", "printer:9100"}
                                                      << "--listen needs an IP address and a port";
        QTest::newRow("zero rate") << QStringList{"--out", "x", "--bytes-per-second", "0"}
                                   << "--bytes-per-second needs a positive whole number";
    }

    void badArgumentsAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);

        QProcess process;
        process.start(VirtualPrinter::executable(), arguments);
        // A printer that accepted the arguments and went on serving would run into this timeout,
        // so a normal finish is part of the check.
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(message));
    }
};

// Supplies main(). The moc output is included below it because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestVirtualPrinter)
#include "test_virtual_printer.moc"
