#include "cli/page_rendering.h"

TPreparePage CliPreparePage() { return {}; }
