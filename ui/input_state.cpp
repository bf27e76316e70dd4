// The state of the two timing inputs, asked of the system.
#include "ui/input_state.h"

#include <windows.h>

bool SpaceBarDown() { return GetKeyState(VK_SPACE) < 0; }
bool MouseButtonDown() { return GetKeyState(VK_LBUTTON) < 0; }
