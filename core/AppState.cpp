#include "core/AppState.h"

AppState gAppState;
