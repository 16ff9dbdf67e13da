#include "host_platform.h"
#include "host_window.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace
{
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
        QVERIFY(!window.isVisible());
        QCOMPARE(platform.themedWindows.size(), 1);
    }

    void minimumSizeIsInPhysicalPixels()
    {
        RecordingPlatform platform;
        HostWindow window(platform);
        QVERIFY(window.create());
        const qreal ratio = window.windowHandle()->devicePixelRatio();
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
        QTimer::singleShot(0, &window, &QWidget::close);
        QCOMPARE(QApplication::exec(), 0);
    }
};

QTEST_MAIN(TestHostWindow)
#include "test_host_window.moc"
