#pragma once

#include <QCoro/QCoroTask>

// Starts work that nobody waits for. A QCoro task runs at once up to its first
// wait and frees itself when it ends, so letting go of it is safe; going
// through here says that letting go is meant. Only for tasks without a result:
// a result is for someone to read.
inline void startDetached(QCoro::Task<> task)
{
    Q_UNUSED(task);
}
