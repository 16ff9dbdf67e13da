/*
 * Keeps one process-wide observer and tells it of changes and closings, if one is installed.
 */
#include "presentation/common/state_holder.h"

namespace
{
std::shared_ptr<StateObserver>& observer()
{
    static std::shared_ptr<StateObserver> instance;
    return instance;
}
} // namespace

void StateHolderBase::setObserver(std::shared_ptr<StateObserver> next)
{
    observer() = std::move(next);
}

void StateHolderBase::notifyChange()
{
    if (const auto& o = observer())
        o->onChange(*this);
}

void StateHolderBase::close()
{
    if (m_closed)
        return;
    // Set before the signal, so a slot that calls close() again returns at once.
    m_closed = true;
    Q_EMIT closed();
    if (const auto& o = observer())
        o->onClose(*this);
}
