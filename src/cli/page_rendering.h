// The hook that brings rich-text, table, GIF and audio pages up to date before they are sent.
#pragma once

#include "link/sd_export.h"

TPreparePage CliPreparePage();
