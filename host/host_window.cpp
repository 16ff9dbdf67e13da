#include "host_window.h"

#include "host_platform.h"

#include <QCoreApplication>
#include <QScreen>
#include <QWindow>

HostWindow::HostWindow(HostPlatform& platform) : m_platform(platform)
{
    setWindowTitle(QStringLiteral("Tarvendo Cashier"));
    setGeometry(QRect(kOrigin, kSize));
    QCoreApplication::instance()->installNativeEventFilter(this);
}

HostWindow::~HostWindow()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool HostWindow::create()
{
    winId(); // creates the native window without showing it
    QWindow* handle = windowHandle();
    if (!handle)
        return false;
    updateMinimumSize();
    connect(handle, &QWindow::screenChanged, this, &HostWindow::updateMinimumSize);
    m_platform.applyTitleBarTheme(static_cast<std::uintptr_t>(winId()));
    return true;
}

void HostWindow::updateMinimumSize()
{
    const qreal ratio = windowHandle() ? windowHandle()->devicePixelRatio() : devicePixelRatioF();
    setMinimumSize(
        QSize(qCeil(kMinimumPhysicalSize.width() / ratio), qCeil(kMinimumPhysicalSize.height() / ratio)));
}

bool HostWindow::nativeEventFilter(const QByteArray&, void* message, qintptr*)
{
    m_platform.handleNativeMessage(message);
    return false;
}
