#include "gate.h"

#include <QCoro/QCoroSignal>

QCoro::Task<> Gate::pass()
{
    if (m_held)
        co_await qCoro(this, &Gate::released);
}
