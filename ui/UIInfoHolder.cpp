#include "ui/UIInfoHolder.h"

TUIInfoHolder gUIInfoHolder;
