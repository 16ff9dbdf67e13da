#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

// Holds asynchronous fakes at a chosen point: while held, pass() waits until
// release(), so a test can look at the states published in between.
class Gate : public QObject
{
    Q_OBJECT
public:
    void hold() { m_held = true; }
    void release()
    {
        m_held = false;
        Q_EMIT released();
    }
    bool isHeld() const { return m_held; }

    QCoro::Task<> pass();

Q_SIGNALS:
    void released();

private:
    bool m_held = false;
};
