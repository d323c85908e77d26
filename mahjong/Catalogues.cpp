/*
 * Defines LoadStages with an empty body, so calling it does nothing.
 */
#include "mahjong/Catalogues.h"

void LoadStages() {}
