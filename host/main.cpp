#include "host_platform.h"
#include "host_window.h"

#include "app/my_app.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const std::unique_ptr<HostPlatform> platform = createHostPlatform();
    platform->attachConsole();
    platform->initialize();

    int exitCode = 0;
    {
        QApplication application(argc, argv);
        HostWindow window(*platform);
        if (!window.create()) {
            platform->shutdown();
            return 1;
        }
        // The module gets our arguments without the program name, in order,
        // and tells us when its first content is in place.
        QStringList arguments = QApplication::arguments();
        arguments.removeFirst();
        startApplication(window, arguments, [&window] { window.show(); });
        exitCode = application.exec();
    }
    platform->shutdown();
    return exitCode;
}
