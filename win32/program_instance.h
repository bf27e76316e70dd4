// The Windows program's module instance, for the windows and dialogs that
// are made from its resources.
#pragma once

#include <windows.h>

// Set once at start-up, before the first window.
extern HINSTANCE programInstance;
