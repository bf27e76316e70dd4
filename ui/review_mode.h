// Review: the strip follows the video as it looked while being tapped; a
// syllable is selected, nudged, played and retaken from; the log's changes
// are undone and redone.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "session/app_state.h"
#include "session/click_records.h"

bool InReview();
// The review's commands (IDM_REVIEW ... IDM_REDO); false for any other id.
bool HandleReviewCommand(HWND window, int id);
// Every tick of the main window's timer: the strip follows the frame, a
// played syllable stops after its end, a paused retake ends.
void FollowVideo(HWND window);
// A tap in review: recorded by a retake, under the rules of the two inputs
// (session/held_press.h); ignored otherwise.
void ReviewPress(HWND window, PressInput input, bool otherDown);
void ReviewRelease(HWND window, PressInput input, bool otherDown);
// Escape: ends a retake.
void EndRetakeByKey(HWND window);
// The status bar shown anew: where timing or the review stands, the
// video's time, frame and state.
void RefreshStatus();

// The sound panel's edits, through the review's own.
// Whether the log's ends may be moved now: in review, no retake, the video
// not playing (as for the nudge keys).
bool ReviewMayMoveEnds();
// The selected record, or the record count when the review is off.
size_t ReviewSelection();
void ReviewSelect(HWND window, size_t index);
// The video at the frame, the strip with it.
void ReviewSeek(HWND window, int32_t frame);
// An end of a record moved by delta frames: the nudge edit, the record
// selected.  False (and a beep) when it cannot be made.
bool ReviewMoveEnd(HWND window, size_t index, ClickEdge edge, int delta);
