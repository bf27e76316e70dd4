// Whether the platform has a timing input down, for the strip's mouse
// handlers and the timing keys alike.
#pragma once

// Whether the platform has the input down, as of the message being handled.
bool SpaceBarDown();
bool MouseButtonDown();
