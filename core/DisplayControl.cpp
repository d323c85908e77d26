/*
 * Keeps the installed display control in one file-wide pointer.
 */
#include "core/DisplayControl.h"

static TDisplayControl* gDisplayControl = nullptr;

void SetDisplayControl(TDisplayControl* control) { gDisplayControl = control; }

TDisplayControl* GetDisplayControl() { return gDisplayControl; }
