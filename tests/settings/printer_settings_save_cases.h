#pragma once

#include "app/app_prefs.h"

#include <QString>
#include <QStringList>
#include <QtTest>

// What the cashier is told after pressing save.
inline const QString ipMessage = QStringLiteral("يرجى إدخال عنوان IP صحيح (مثال: 192.168.1.100)");
inline const QString portMessage = QStringLiteral("يرجى إدخال رقم منفذ صحيح (1-65535)");
inline const QString savedMessage = QStringLiteral("تم حفظ الإعدادات بنجاح");

// The save cases of the holder's test, and those of them the screen's test
// runs through its widgets (`only`, by row name; empty: all). The store held
// 1.1.1.1:9000 before; storedIp "-" means no wireless printer afterwards.
inline void addSaveCases(const QStringList& only = {})
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("storedIp");
    QTest::addColumn<int>("storedPort");
    const auto row = [&](const char* name, const QString& ip, const QString& port, const QString& message,
                         const QString& storedIp, int storedPort) {
        if (only.isEmpty() || only.contains(QString::fromUtf8(name)))
            QTest::newRow(name) << ip << port << message << storedIp << storedPort;
    };
    row("part above 255", "192.168.1.300", "9100", ipMessage, "1.1.1.1", 9000);
    row("three parts", "192.168.1", "9100", ipMessage, "1.1.1.1", 9000);
    row("port 0", "10.0.0.5", "0", portMessage, "1.1.1.1", 9000);
    row("port above 65535", "10.0.0.5", "65536", portMessage, "1.1.1.1", 9000);
    row("port not a number", "10.0.0.5", "91a", portMessage, "1.1.1.1", 9000);
    row("both wrong: the address wins", "10.0.0", "0", ipMessage, "1.1.1.1", 9000);
    row("blanks around both", " 10.0.0.5 ", " 9101 ", savedMessage, "10.0.0.5", 9101);
    row("no address removes the printer", "", "9100", savedMessage, "-", 0);
    row("address without port removes it", "10.0.0.5", "", savedMessage, "-", 0);
}

// The store after a save case in which the cashier chose the product list for
// the wireless printer, both receipts for USB and printer "B"; a refused save
// leaves the modes and the USB printer as they were (none stored).
inline void compareStoreAfterSave(const AppPrefs& prefs, const QString& storedIp, int storedPort, bool saved)
{
    const auto wireless = prefs.getPrinterConfig();
    QCOMPARE(wireless ? wireless->ip.value_or(QString()) : QStringLiteral("-"), storedIp);
    QCOMPARE(wireless ? wireless->port.value_or(0) : 0, storedPort);
    QCOMPARE(prefs.getWirelessPrintMode(), saved ? PrintMode::productList : PrintMode::mainInvoice);
    QCOMPARE(prefs.getUsbPrintMode(), saved ? PrintMode::both : PrintMode::mainInvoice);
    QCOMPARE(prefs.getUsbPrinterConfig().has_value(), saved);
    if (saved)
        QCOMPARE(prefs.getUsbPrinterConfig()->usbPrinterName, QStringLiteral("B"));
}
