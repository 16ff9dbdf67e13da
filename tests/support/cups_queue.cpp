#include "cups_queue.h"

#include <QCoreApplication>
#include <QProcess>

bool cupsCommand(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

CupsQueue::CupsQueue(const QString& prefix, quint16 port)
{
    if (!schedulerRunning())
        return;
    const QString name = prefix + QString::number(QCoreApplication::applicationPid());
    if (cupsCommand(QStringLiteral("lpadmin"),
                    {"-p", name, "-E", "-v", QStringLiteral("socket://127.0.0.1:%1").arg(port)}))
        m_name = name;
}

CupsQueue::~CupsQueue()
{
    if (!m_name.isEmpty())
        cupsCommand(QStringLiteral("lpadmin"), {"-x", m_name});
}

bool CupsQueue::schedulerRunning()
{
    return !qEnvironmentVariableIsEmpty("CUPS_SERVER");
}
