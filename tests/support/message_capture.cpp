#include "message_capture.h"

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

bool MessageCapture::contains(const QString& fragment) const
{
    for (const QString& line : m_lines)
        if (line.contains(fragment))
            return true;
    return false;
}

void MessageCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (current) {
        current->m_lines.append(message);
        // Keep the lines visible in the test's output too.
        if (current->m_previous)
            current->m_previous(type, context, message);
    }
}
