#pragma once

#include <QString>
#include <QStringList>

// A CUPS administration command (lpadmin, ...) against the private scheduler
// that scripts/test starts; true when it ran and succeeded.
bool cupsCommand(const QString& program, const QStringList& arguments);

// A raw queue of the test's own on the private scheduler (CUPS_SERVER), whose
// device is a printer on 127.0.0.1:port; removed again when this goes. Without
// the scheduler there is no queue and name() is empty.
class CupsQueue
{
public:
    // `prefix` and the process id name the queue.
    CupsQueue(const QString& prefix, quint16 port);
    ~CupsQueue();
    CupsQueue(const CupsQueue&) = delete;
    CupsQueue& operator=(const CupsQueue&) = delete;

    static bool schedulerRunning();
    QString name() const { return m_name; }

private:
    QString m_name;
};
