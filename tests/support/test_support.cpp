#include "state_recorder.h"
