#include "presentation/resources/font_manager.h"

#include <QDebug>
#include <QFontDatabase>
#include <QGuiApplication>

QStringList registerBundledFonts()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    static const QStringList families = [] {
        QStringList result;
        for (const int weight : {300, 400, 500, 600, 700}) {
            const QString file = QStringLiteral(":/assets/fonts/Alexandria-%1.ttf").arg(weight);
            const int id = QFontDatabase::addApplicationFont(file);
            if (id < 0) {
                qWarning().noquote() << "[Fonts] could not load " + file;
                continue;
            }
            for (const QString& family : QFontDatabase::applicationFontFamilies(id))
                if (!result.contains(family))
                    result.append(family);
        }
        return result;
    }();
    return families;
}
