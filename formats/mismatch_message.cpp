/*
 * Passes on what NextLineSpans returns, after showing a warning for the mismatch it left in the
 * reader, even when no line was read.
 */
#include "formats/mismatch_message.h"

#include "seam/messages.h"

bool NextLineSpansTold(SpanReader* reader, LineSpans* line, OwnerWindow owner) {
    bool read = NextLineSpans(reader, line);
    switch (reader->mismatch) {
    case SpanMismatch::kNone:
        break;
    case SpanMismatch::kClicksRanOut:
        ShowMessage(owner, kTextMismatch, kCaptionWarning);
        break;
    case SpanMismatch::kClicksLeft:
        ShowMessage(kNoOwner, kTextMismatch, kCaptionWarning);
        break;
    }
    return read;
}
