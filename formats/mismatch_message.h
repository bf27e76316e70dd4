// The line pass's mismatch, told to the user by the writers that read it.
#pragma once

#include "seam/front_end.h"
#include "timing/spans.h"

// The next line of the reading, as NextLineSpans gives it; a mismatch found
// on the way is shown at once ("Attention !"), owned by owner when the clicks
// ran out before a mark and by no window when clicks are left at the end.
bool NextLineSpansTold(SpanReader* reader, LineSpans* line, OwnerWindow owner);
