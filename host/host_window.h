#pragma once

#include <QAbstractNativeEventFilter>
#include <QMainWindow>

class HostPlatform;

// The program's one main window. Its size and position are logical pixels;
// the minimum size is in physical pixels, whatever the monitor's scale.
class HostWindow : public QMainWindow, private QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    static constexpr QPoint kOrigin{10, 10};
    static constexpr QSize kSize{1280, 720};
    static constexpr QSize kMinimumPhysicalSize{1024, 700};

    explicit HostWindow(HostPlatform& platform);
    ~HostWindow() override;

    // Creates the native window (hidden) and applies the title-bar theme.
    // False when the platform could not create it.
    bool create();

private:
    void updateMinimumSize();
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    HostPlatform& m_platform;
};
