#pragma once

#include <QStringList>
#include <QtMessageHandler>

// Records every Qt log line (debug, info, warning) while it lives, so tests can
// check exact diagnostic lines and that a secret never shows up in them.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const QStringList& lines() const { return m_lines; }
    bool contains(const QString& fragment) const;
    void clear() { m_lines.clear(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
    MessageCapture* m_outer = nullptr;
};
