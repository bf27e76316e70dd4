#include "win32/program_instance.h"

HINSTANCE programInstance = nullptr;
