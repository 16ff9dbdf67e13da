#include "presentation/common/state_holder.h"

void StateHolderBase::close()
{
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closed();
}
