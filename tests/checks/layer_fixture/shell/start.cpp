// Never built: the layer check reads its includes.
#include "experiment/plan.h"
#include "ui/MainUnit.h"
