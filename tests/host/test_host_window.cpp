/*
 * Tests the host window in two ways. Three tests build a HostWindow inside the test process on a
 * stub platform, and call create() before looking at its geometry, limits or event loop. One
 * data-driven test starts the built host as a separate process and judges it from outside, by exit
 * code, standard error and the profile folder on disk. That last test finds its program through
 * TARVENDO_BUILD_DIR.
 */
#include "host_platform.h"
#include "host_window.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace
{
// Does no native work; it only keeps the window ids passed for theming, so a test can count the
// requests.
class RecordingPlatform final : public HostPlatform
{
public:
    void attachConsole() override {}
    void initialize() override {}
    void shutdown() override {}
    void applyTitleBarTheme(std::uintptr_t window) override { themedWindows.append(window); }
    void handleNativeMessage(const void*) override {}
    QList<std::uintptr_t> themedWindows;
};

QString hostProgram()
{
    // With the variable unset, the path becomes relative to the working directory.
    return QDir(qEnvironmentVariable("TARVENDO_BUILD_DIR")).filePath(QStringLiteral("host/TarvendoCashier"));
}
} // namespace

class TestHostWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensTitledAtItsPlaceAndSize()
    {
        RecordingPlatform platform;
        HostWindow window(platform);
        QVERIFY(window.create());
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarvendo Cashier"));
        QCOMPARE(window.geometry(), QRect(10, 10, 1280, 720));
        // create() leaves the window hidden, yet the theme has already been requested once, before
        // anything is shown.
        QVERIFY(!window.isVisible());
        QCOMPARE(platform.themedWindows.size(), 1);
    }

    void minimumSizeIsInPhysicalPixels()
    {
        RecordingPlatform platform;
        HostWindow window(platform);
        QVERIFY(window.create());
        const qreal ratio = window.windowHandle()->devicePixelRatio();
        // Rounding up keeps the physical size from falling below the limit: at ratio 1.5, 1024 x
        // 700 becomes 683 x 467, and 683 * 1.5 is 1024.5.
        QCOMPARE(window.minimumSize(), QSize(qCeil(1024 / ratio), qCeil(700 / ratio)));
        window.resize(500, 300);
        QVERIFY(window.width() >= window.minimumWidth());
    }

    void closingTheWindowEndsTheLoopWithZero()
    {
        RecordingPlatform platform;
        HostWindow window(platform);
        QVERIFY(window.create());
        window.show();
        // The timer fires only once exec() is running. A close before that would come too early to
        // end the loop.
        QTimer::singleShot(0, &window, &QWidget::close);
        QCOMPARE(QApplication::exec(), 0);
    }

    // The program hands its own arguments, in order and without its name, to
    // the module: each option meets its own value there. "@" stands for a
    // profile folder; exit code -1 means the program starts and keeps running.
    void argumentsReachTheModuleInOrder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("back office refused")
            << QStringList{"--profile", "@", "--backoffice", "http://10.0.0.5/api"} << 1
            << "\"http://10.0.0.5/api\" refused";
        // Nothing may follow the final option, so an argument appended or reordered by the host
        // would be taken as its value and the message would not appear.
        QTest::newRow("last option without its value")
            << QStringList{"--backoffice", "http://127.0.0.1:1/api", "--profile"} << 1
            << "--profile needs a value";
        QTest::newRow("both taken") << QStringList{"--backoffice", "http://127.0.0.1:1/api", "--profile", "@"}
                                    << -1 << "";
    }
    void argumentsReachTheModuleInOrder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString profile = dir.filePath(QStringLiteral("profile"));
        // The anchors limit the replacement to an argument that is exactly "@".
        arguments.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), profile);

        QProcess program;
        program.start(hostProgram(), arguments);
        QVERIFY2(program.waitForStarted(10000), qPrintable(hostProgram()));
        if (exitCode < 0) {
            // The settings file of the profile is opened during start-up.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(profile).isDir(), 30000);
            QCOMPARE(program.state(), QProcess::Running);
            program.terminate();
            QVERIFY(program.waitForFinished(10000));
            return;
        }
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), exitCode);
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(errors.contains(message), qPrintable(errors));
        // A refused start must not leave a profile folder behind.
        QVERIFY(!QFileInfo::exists(profile));
    }
};

QTEST_MAIN(TestHostWindow)
#include "test_host_window.moc"
