// Review: the strip follows the video as it looked while being tapped; a
// syllable is selected, nudged, played and retaken from; the log's changes
// are undone and redone.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

bool InReview();
// The review's commands (IDM_REVIEW ... IDM_REDO); false for any other id.
bool HandleReviewCommand(HWND window, int id);
// Every tick of the main window's timer: the strip follows the frame, a
// played syllable stops after its end, a paused retake ends.
void FollowVideo(HWND window);
// A tap in review: false when it is not the review's (timing takes it);
// true when the review took it (recorded by a retake, or ignored).
bool ReviewTakesPress(HWND window);
bool ReviewTakesRelease(HWND window);
// Escape: ends a retake.
void EndRetakeByKey(HWND window);
// The status bar shown anew: where timing or the review stands, the
// video's time, frame and state.
void RefreshStatus();
