// lumivox-cli commands that talk to a controller or write the SD-card file.
#include "cli/cli_common.h"

void RegisterControllerCommands(std::map<QString, Command>&) {}
