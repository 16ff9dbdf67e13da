#include "backoffice_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>

QString BackofficeProcess::executable()
{
    return QDir(qEnvironmentVariable("TARVENDO_BUILD_DIR"))
        .filePath(QStringLiteral("tools/backoffice/tarvendo-backoffice"));
}

BackofficeProcess::~BackofficeProcess()
{
    stop();
}

bool BackofficeProcess::start(const QStringList& arguments)
{
    stop();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(executable(),
                     QStringList{QStringLiteral("--db"), databasePath(), QStringLiteral("--listen"),
                                 QStringLiteral("127.0.0.1:") + QString::number(m_port)} +
                         arguments);
    if (!m_process->waitForStarted(10000))
        return false;
    static const QRegularExpression listening(QStringLiteral("^Listening on (http://\\S+)"));
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        while (m_process->canReadLine()) {
            const auto match = listening.match(QString::fromUtf8(m_process->readLine()).trimmed());
            if (match.hasMatch()) {
                m_apiBase = QUrl(match.captured(1));
                return true;
            }
        }
        if (m_process->state() != QProcess::Running ||
            !m_process->waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    return false;
}

bool BackofficeProcess::restart()
{
    m_port = quint16(m_apiBase.port());
    const bool started = start({});
    m_port = 0;
    return started;
}

void BackofficeProcess::stop()
{
    if (!m_process)
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    m_process.reset();
}

int BackofficeProcess::runCommand(const QStringList& arguments) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(executable(), arguments);
    if (!process.waitForFinished(30000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
