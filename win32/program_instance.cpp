// Folder win32/: the Win32 side of the seam: file system, wide text, message
// boxes and profile, the module instance.
#include "win32/program_instance.h"

HINSTANCE programInstance = nullptr;
