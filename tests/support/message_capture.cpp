#include "message_capture.h"

#include <QMutexLocker>

namespace
{
MessageCapture* current = nullptr;
}

MessageCapture::MessageCapture() : m_outer(current)
{
    current = this;
    m_previous = qInstallMessageHandler(&MessageCapture::handle);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(m_previous);
    current = m_outer;
}

QStringList MessageCapture::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

QStringList MessageCapture::linesWith(const QString& prefix) const
{
    QStringList out;
    for (const QString& line : lines())
        if (line.startsWith(prefix))
            out.append(line);
    return out;
}

void MessageCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_lines.clear();
}

bool MessageCapture::contains(const QString& fragment) const
{
    for (const QString& line : lines())
        if (line.contains(fragment))
            return true;
    return false;
}

void MessageCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (current) {
        {
            QMutexLocker lock(&current->m_mutex);
            current->m_lines.append(message);
        }
        // Keep the lines visible in the test's output too.
        if (current->m_previous)
            current->m_previous(type, context, message);
    }
}
