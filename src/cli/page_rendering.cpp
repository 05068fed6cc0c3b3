/*
 * Hands the command line the page-picture hook as its page preparation.
 */
#include "cli/page_rendering.h"

#include "render/page_refresh.h"

TPreparePage CliPreparePage() { return PagePicturesHook(); }
