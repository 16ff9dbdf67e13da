#pragma once

#include <QMutex>
#include <QStringList>
#include <QtMessageHandler>

// Records every Qt log line (debug, info, warning) while it lives, so tests can
// check exact diagnostic lines and that a secret never shows up in them. Lines
// logged from worker threads are recorded too.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    QStringList lines() const;
    // The lines that start with the prefix, in order.
    QStringList linesWith(const QString& prefix) const;
    bool contains(const QString& fragment) const;
    void clear();

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
    MessageCapture* m_outer = nullptr;
};
