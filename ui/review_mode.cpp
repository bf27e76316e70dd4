// Review mode: the strip drawn from the spans at the video's frame, and the
// selected syllable's edits.
#include "ui/review_mode.h"

#include <cstdio>

#include "dialogs/dialogs.h"
#include "resources/resource.h"
#include "seam/messages.h"
#include "session/app_state.h"
#include "session/click_history.h"
#include "session/log_edits.h"
#include "session/lyrics.h"
#include "session/review.h"
#include "session/review_rules.h"
#include "ui/lyric_strip.h"
#include "ui/status_bar.h"
#include "ui/video_control.h"
#include "ui/video_pane.h"
#include "ui/view_state.h"
#include "session/held_press.h"
#include "win32/wide_text.h"

namespace {

// Keeps the review's state and turns commands, timer ticks and taps into changes of the click log,
// the strip and the status bar. ReadSong builds spans from the log, ShowFrame looks a frame up in
// them, and ShowSelection puts a chosen syllable on the strip instead. Whatever changes the log
// must run ReadSong before drawing in review, since the spans are a copy of what the log held. A
// retake runs between Retake and FinishRetake, and while it lasts selecting, nudging, seeking and
// playing a syllable are refused. FollowVideo, called on a timer, is what ends playback of a
// syllable and a paused retake.
struct Review {
    bool on;
    ReviewSong song;
    size_t selected;       // a record of the log
    int32_t lastShown;     // the frame the strip shows, -1 for none yet
    bool playingSyllable;  // the selection plays, up to playTo
    int32_t playTo;
    int32_t retakePress;   // a retake's press held, -1 when none
    bool retakePlayed;     // the retake's video has been seen playing
} review = {false, {}, 0, -1, false, 0, -1, false};

wchar_t logChooserBuffer[kPathSize];

// The song's length in clicks, read again only when another lyrics stream
// is open: the status is shown many times a second.
const TextStream* countedLyrics = nullptr;
size_t songClicks = 0;

std::string WhereStatus();

// Asked for anew at each use, so the bounds checks see the count as it is after a nudge, an undo
// or a retake.
const ClickRecords& Records() { return ClickHistory().records; }

// The spans again from the log as it is now; the lyrics reader put back
// where it stood, since the reading goes through its stream.
void ReadSong() {
    long steps = app.steps;
    review.song = ReadReviewSong(app.lyrics, app.clickLog, app.lagOffset);
    MoveCursorToStep(steps);
    // No frame matches -1, so the next FollowVideo tick outside a retake draws from the new spans
    // even when the video has not moved.
    review.lastShown = -1;
}

// The strip as the spans put it at the frame.
void ShowFrame(HWND window, int32_t frame) {
    ReviewView at = LookUpFrame(review.song, frame);
    // With nothing to show at this frame the strip keeps what it had, and lastShown stays as it
    // was, so FollowVideo looks again on later ticks.
    if (!at.any) return;
    std::snprintf(app.segment, sizeof app.segment, "%s", review.song.segments[at.segment].c_str());
    app.cursor = at.mark;
    view.reviewHeld = at.held;
    RedrawStrip(window);
    review.lastShown = frame;
}

// The selected syllable on the strip, red, and the video at the frame.
void ShowSelection(HWND window, int32_t frame) {
    if (review.selected >= Records().size()) return;
    SeekVideo(frame);
    // The log may hold more records than the song has syllables; for such a record the video still
    // moves but the strip is left alone.
    if (review.selected < review.song.syllables.size()) {
        const ReviewSyllable& s = review.song.syllables[review.selected];
        std::snprintf(app.segment, sizeof app.segment, "%s", review.song.segments[s.segment].c_str());
        app.cursor = s.mark;
        view.reviewHeld = true;  // the selection, red as it was while held
        RedrawStrip(window);
    }
    // Read back after the seek: FollowVideo compares against this frame, so the red selection
    // stays until the video really moves on.
    review.lastShown = CurrentFrame();
    RefreshStatus();
}

void Select(HWND window, size_t index) {
    if (Records().empty()) return;
    // Next on the last syllable lands here: with 10 records, 9 + 1 gives 10, which is brought back
    // to 9.
    if (index >= Records().size()) index = Records().size() - 1;
    review.selected = index;
    ShowSelection(window, Records()[index].press);
}

// Timing back where it was: after the last record.
void Leave(HWND window) {
    // The retake ends first, while the review state still stands; the cursor is then placed by the
    // record count it leaves.
    if (Retaking()) EndRetake();
    review = {false, {}, 0, -1, false, 0, -1, false};
    view.reviewHeld = false;
    MoveCursorToStep(static_cast<long>(Records().size()));
    RedrawStrip(window);
    RefreshStatus();
}

void Enter(HWND window) {
    review.on = true;
    ReadSong();
    // Choice: the selection starts at the last syllable tapped, where a
    // mistake most likely just was.
    review.selected = Records().empty() ? 0 : Records().size() - 1;
    ShowFrame(window, CurrentFrame());
    RefreshStatus();
}

// Shared by the nudge commands and the sound panel, so both obey the same conditions. A refusal
// here is silent; the beep is for an edit that NudgeClick turns down.
bool MayMoveEnds() { return review.on && !Retaking() && VideoPlayState() != PlayState::kPlaying; }

bool Nudge(HWND window, ClickEdge edge, int delta) {
    if (!MayMoveEnds() || review.selected >= Records().size()) return false;
    if (!NudgeClick(review.selected, edge, delta)) {
        MessageBeep(MB_OK);
        return false;
    }
    // The spans still hold the old end, so they are read again before the selection is shown at
    // the moved end's new frame.
    ReadSong();
    const ClickRecord& r = Records()[review.selected];
    ShowSelection(window, edge == ClickEdge::kPress ? r.press : r.release);
    return true;
}

void PlaySelection() {
    if (!review.on || Retaking() || review.selected >= Records().size()) return;
    FrameSpan span = SyllablePlayback(Records()[review.selected], app.video);
    SeekVideo(span.from);
    review.playingSyllable = true;
    review.playTo = span.to;
    PlayVideo();
}

void Retake(HWND window) {
    if (!review.on || Retaking()) return;
    // A selection past the end means retaking from after the last record. In an empty log that is
    // record 0, and the preroll is then counted from the current frame, as there is no press to
    // start from.
    size_t from = review.selected <= Records().size() ? review.selected : Records().size();
    int32_t press = from < Records().size() ? Records()[from].press : CurrentFrame();
    if (!StartRetake(from)) return;
    view.reviewHeld = false;
    review.retakePress = -1;
    review.retakePlayed = false;
    review.playingSyllable = false;
    SeekVideo(RetakeStart(press, app.video, RetakePreroll()));
    RedrawStrip(window);
    PlayVideo();
    RefreshStatus();
}

void FinishRetake(HWND window) {
    if (!Retaking()) return;
    // Asked before EndRetake, while the retake is still on. If syllable 8 would have come next, 7
    // was the last one taken and becomes the selection; 0 stays 0.
    size_t next = NextRetakenSyllable();
    EndRetake();
    PauseVideo();
    ReadSong();
    review.selected = next > 0 ? next - 1 : 0;
    if (review.selected < Records().size()) ShowSelection(window, Records()[review.selected].press);
    RefreshStatus();
}

// After an undo or a redo: the strip of what is now, in either mode.
void AfterHistoryStep(HWND window) {
    if (review.on) {
        ReadSong();
        // An undo can shorten the log under the selection: 9 selected with 8 records left becomes
        // 7.
        if (review.selected >= Records().size()) review.selected = Records().empty() ? 0 : Records().size() - 1;
        ShowFrame(window, CurrentFrame());
    } else {
        RedrawStrip(window);
    }
    RefreshStatus();
}

void OpenLog(HWND window) {
    char picked[kPathSize] = {};
    if (ShowOpenFileDialog(window, kFilterAnyFile, logChooserBuffer, picked, sizeof picked) != Pick::kPicked)
        return;
    if (OpenClickLogFile(window, picked)) AfterHistoryStep(window);
}

}  // namespace

bool InReview() { return review.on; }

bool ReviewMayMoveEnds() { return MayMoveEnds(); }

size_t ReviewSelection() { return review.on ? review.selected : Records().size(); }

void ReviewSelect(HWND window, size_t index) {
    // An index past the end is dropped here, where Select would have moved it to the last record.
    if (review.on && !Retaking() && index < Records().size()) Select(window, index);
}

void ReviewSeek(HWND window, int32_t frame) {
    if (!review.on || Retaking()) return;
    // Otherwise the next tick could pause the video at the end of a syllable that is no longer
    // being played.
    review.playingSyllable = false;
    SeekVideo(frame);
    ShowFrame(window, CurrentFrame());
    RefreshStatus();
}

bool ReviewMoveEnd(HWND window, size_t index, ClickEdge edge, int delta) {
    if (!MayMoveEnds() || index >= Records().size()) return false;
    // The record stays selected even when the nudge then fails.
    review.selected = index;
    return Nudge(window, edge, delta);
}

void RefreshStatus() {
    if (countedLyrics != app.lyrics) {
        countedLyrics = app.lyrics;
        songClicks = ClicksInSong();
    }
    ShowStatus(WhereStatus(), CurrentFrame(), VideoPlayState());
}

bool HandleReviewCommand(HWND window, int id) {
    switch (id) {
    case IDM_REVIEW:
        if (review.on) {
            Leave(window);
        } else {
            Enter(window);
        }
        return true;
    case IDM_OPEN_LOG:
        if (!Retaking()) OpenLog(window);
        return true;
    case IDM_UNDO:
        // Undo and redo come before the check for review, as they work while timing too.
        if (UndoClickChange()) AfterHistoryStep(window);
        return true;
    case IDM_REDO:
        if (RedoClickChange()) AfterHistoryStep(window);
        return true;
    default:
        break;
    }
    // With the review off its commands are taken but do nothing. The range test relies on the ids
    // from IDM_REVIEW to IDM_END_RETAKE being consecutive.
    if (!review.on) return id >= IDM_REVIEW && id <= IDM_END_RETAKE;
    switch (id) {
    case IDM_PREVIOUS_SYLLABLE:
        if (!Retaking() && review.selected > 0) Select(window, review.selected - 1);
        return true;
    case IDM_NEXT_SYLLABLE:
        if (!Retaking()) Select(window, review.selected + 1);
        return true;
    case IDM_PRESS_EARLIER:
        Nudge(window, ClickEdge::kPress, -1);
        return true;
    case IDM_PRESS_LATER:
        Nudge(window, ClickEdge::kPress, +1);
        return true;
    case IDM_RELEASE_EARLIER:
        Nudge(window, ClickEdge::kRelease, -1);
        return true;
    case IDM_RELEASE_LATER:
        Nudge(window, ClickEdge::kRelease, +1);
        return true;
    case IDM_PLAY_SYLLABLE:
        PlaySelection();
        return true;
    case IDM_RETAKE:
        Retake(window);
        return true;
    case IDM_END_RETAKE:
        FinishRetake(window);
        return true;
    default:
        return false;
    }
}

void FollowVideo(HWND window) {
    if (review.on) {
        PlayState state = VideoPlayState();
        int32_t frame = CurrentFrame();
        if (Retaking()) {
            // Pausing the video ends the retake, once it has started playing.
            if (state == PlayState::kPlaying) review.retakePlayed = true;
            // The video may not be playing yet on the first ticks after Retake, hence
            // retakePlayed. A press still held puts off the end, so that its release can be
            // recorded first.
            if (review.retakePlayed && state != PlayState::kPlaying && review.retakePress < 0)
                FinishRetake(window);
        } else {
            // Stops on the first tick at or past playTo, so it may run slightly over. A pause from
            // elsewhere also clears the flag, and later playback is not cut short.
            if (review.playingSyllable && (frame >= review.playTo || state != PlayState::kPlaying)) {
                review.playingSyllable = false;
                PauseVideo();
                frame = CurrentFrame();
            }
            if (frame != review.lastShown) ShowFrame(window, frame);
        }
    }
    RefreshStatus();
}

void ReviewPress(HWND window, PressInput input, bool otherDown) {
    // TakePress comes last, so a press outside a retake or during generating never reaches it.
    if (!Retaking() || app.generating || !TakePress(input, otherDown)) return;
    review.retakePress = CurrentFrame();
    RedrawStrip(window);  // red while held
}

void ReviewRelease(HWND window, PressInput input, bool otherDown) {
    // TakeRelease comes first, so it is told of a release even when the retake ended while the
    // press was held.
    if (!TakeRelease(input, otherDown) || !Retaking() || review.retakePress < 0) return;
    ClickRecord take = {review.retakePress, CurrentFrame()};
    // Cleared before the record is written, so a failed write leaves no press held.
    review.retakePress = -1;
    if (!RetakeClick(take)) {
        ShowMessageBox(window, kTextClickLogUnwritable, kCaptionErrorBang);
        FinishRetake(window);
        return;
    }
    RedrawStrip(window);
    RefreshStatus();
}

void EndRetakeByKey(HWND window) { FinishRetake(window); }

namespace {

std::string WhereStatus() {
    // Counted from one for display: 12 steps done shows syllable 13.
    if (!review.on) return SyllableStatus(static_cast<size_t>(app.steps) + 1, songClicks);
    char text[128];
    if (Retaking()) {
        std::snprintf(text, sizeof text, "%s %zu / %zu", kTextRetaking, NextRetakenSyllable() + 1, songClicks);
    } else if (review.selected < Records().size()) {
        const ClickRecord& r = Records()[review.selected];
        std::snprintf(text, sizeof text, "%s %zu / %zu : %ld-%ld", kTextReviewing, review.selected + 1,
                      songClicks, static_cast<long>(r.press), static_cast<long>(r.release));
    } else {
        std::snprintf(text, sizeof text, "%s", kTextReviewing);
    }
    return text;
}

}  // namespace
