// The start-up steps that need no window, after the configuration is read.
#pragma once

// Empties the click log, opens the lyrics file (asking for another one when
// it cannot be opened) and makes the first segment current.  Returns 0, or
// the exit code 1 after a message.
int OpenWorkingFiles();
