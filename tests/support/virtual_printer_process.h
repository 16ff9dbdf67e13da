#pragma once

#include "file_contents.h"

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The built tarvendo-virtual-printer on a free loopback port, with its jobs in
// a temporary folder, as a real network receipt printer for the tests.
class VirtualPrinter
{
public:
    explicit VirtualPrinter(const QStringList& faultArguments);
    ~VirtualPrinter();
    VirtualPrinter(const VirtualPrinter&) = delete;
    VirtualPrinter& operator=(const VirtualPrinter&) = delete;

    static QString executable();

    // Waits for the start line and reads the port from it.
    bool started();
    // The next line matching `pattern` (lines before it are passed over); empty
    // after `timeoutMs`. Without `spinEventLoop` it waits without running the
    // caller's event loop, so it can be used from inside a log line's handler.
    QString waitForLine(const QRegularExpression& pattern, int timeoutMs = 5000, bool spinEventLoop = true);
    // A "refuse" or "listen" line on its standard input.
    void command(const QByteArray& line);

    QString outFolder() const { return m_out.path(); }
    QStringList files() const;

    quint16 port = 0;

private:
    QTemporaryDir m_out;
    QProcess m_process;
    QByteArray m_pending;
    QStringList m_lines;
};

// The saved job's base path from a "job N: ... -> base" line.
QString jobBase(const QString& jobLine);
