#pragma once

#include "presentation/common/state_holder.h"

// The observer installed at start-up. Its hooks stay empty on purpose: state
// changes are not logged (states may carry customer data).
class MyBlocObserver : public StateObserver
{
};
