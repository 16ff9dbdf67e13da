#include "virtual_printer_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QtTest>

VirtualPrinter::VirtualPrinter(const QStringList& faultArguments)
{
    m_process.setProgram(executable());
    m_process.setArguments(QStringList{"--listen", "127.0.0.1:0", "--out", outFolder()} + faultArguments);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
}

VirtualPrinter::~VirtualPrinter()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

QString VirtualPrinter::executable()
{
    return qEnvironmentVariable("TARVENDO_BUILD_DIR") +
           QStringLiteral("/tools/virtual-printer/tarvendo-virtual-printer");
}

bool VirtualPrinter::started()
{
    const QString line = waitForLine(QRegularExpression("^(listening|refusing) on 127\\.0\\.0\\.1:(\\d+)"));
    const auto match = QRegularExpression(":(\\d+)").match(line);
    port = match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
    return port != 0;
}

QString VirtualPrinter::waitForLine(const QRegularExpression& pattern, int timeoutMs, bool spinEventLoop)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        while (!m_lines.isEmpty()) {
            const QString line = m_lines.takeFirst();
            if (pattern.match(line).hasMatch())
                return line;
        }
        if (spinEventLoop)
            QTest::qWait(10);
        else
            m_process.waitForReadyRead(10);
        m_pending += m_process.readAllStandardOutput();
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            m_lines.append(QString::fromUtf8(m_pending.first(end)));
            m_pending.remove(0, end + 1);
        }
    }
    return {};
}

void VirtualPrinter::command(const QByteArray& line)
{
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(1000);
}

QStringList VirtualPrinter::files() const
{
    return QDir(m_out.path()).entryList(QDir::Files, QDir::Name);
}

QString jobBase(const QString& jobLine)
{
    const qsizetype arrow = jobLine.lastIndexOf(QStringLiteral(" -> "));
    return arrow < 0 ? QString() : jobLine.sliced(arrow + 4);
}
