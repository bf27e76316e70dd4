// Wine's playback control draws the same playbar as Windows' but leaves it
// half dead: Play does nothing from the stopped state, the trackbar neither
// seeks nor follows the video, and Menu does nothing.  Under Wine only, the
// pane's window procedure is wrapped so that these do what they do on
// Windows; the trackbar is wrapped too, so that only the positions set here
// reach it.  Menu also offers slow motion.  Everything here answers the
// user's use of the playbar: the follow timer only moves the trackbar's
// thumb, and the slow-motion timer runs only while the user plays in slow
// motion.
#include "ui/wine_playbar.h"

#include <commctrl.h>
#include <digitalv.h>
#include <vfw.h>

#include <cstdio>
#include <vector>

#include "media/avi_header.h"
#include "media/avi_key_frames.h"
#include "session/seek_plan.h"
#include "seam/file_system.h"
#include "seam/messages.h"
#include "win32/wide_text.h"

namespace {

// The control ids of Wine's playbar: the Play and Menu buttons and the trackbar.
constexpr int kPlayButton = 0x3200;
constexpr int kMenuButton = 0x3201;
constexpr int kTrackbar = 0x3202;

// Frames decoded on the way to a seek's frame while the thumb moves: about
// an eighth of a second under Wine.
constexpr LRESULT kQuickSteps = 12;

constexpr UINT_PTR kFollowTimer = 0x5A42;
constexpr UINT kFollowPeriodMs = 100;
// Wine's player draws each picture from a thread of its own, but the drawing
// reaches the screen only when the window's thread next waits for messages:
// woken only by the follow timer, the pane showed 16 of 30 pictures a second,
// with gaps of 100 ms.  While the video plays the timer wakes the thread
// every 10 ms (the shortest a timer gives), so every picture shows within a
// few milliseconds.  That timer does nothing else: the follow work stays at
// its own pace, which keeps the cost to a few percent of a core.
constexpr UINT_PTR kWakeTimer = 0x5A44;
constexpr UINT kWakePeriodMs = 10;
constexpr UINT_PTR kSlowTimer = 0x5A43;

// Items of the Menu button's menu.
constexpr UINT kItemBackToStart = 1;
constexpr UINT kItemNormalSpeed = 2;
constexpr UINT kItemSlowSpeed = 3;
constexpr LPARAM kNormalSpeed = 1000;
constexpr LPARAM kSlowSpeed = 500;

// What the helping keeps between two messages; there is one pane.
struct Playbar {
    WNDPROC wineProc;  // the pane's own procedure, called for the rest
    WNDPROC wineTrackbarProc;
    bool tracking;  // the user is moving the trackbar
    bool playedBeforeTrack;
    bool movingThumb;  // the thumb is being moved from here
    bool waking;  // the wake timer runs

    // Wine's player cannot change its speed, so slow motion steps through the
    // frames at half the video's rate, without sound, while the user has it on.
    bool slowMotion;   // chosen in the Menu
    bool slowPlaying;  // stepping now
    UINT slowStepMs;   // two frame times; 0 when the frame rate is unknown

    // Wine's player decodes only the frame a seek asks for, over whatever
    // picture it showed last: after a seek to a frame that is not a key
    // frame it shows a mix of two pictures.
    std::vector<int32_t> keyFrames;  // from the file's index; empty if unknown
    LRESULT wholeFrame;              // the frame last shown whole by a seek here, or -1
};
Playbar playbar;

LRESULT Send(HWND pane, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return CallWindowProcW(playbar.wineProc, pane, message, wParam, lParam);
}

LRESULT Mode(HWND pane) { return Send(pane, MCIWNDM_GETMODEA); }

void StopSlow(HWND pane) {
    if (!playbar.slowPlaying) return;
    KillTimer(pane, kSlowTimer);
    playbar.slowPlaying = false;
}

void StartSlow(HWND pane) {
    SetTimer(pane, kSlowTimer, playbar.slowStepMs, nullptr);
    playbar.slowPlaying = true;
}

// Wine reports a paused video as stopped, so Play resumes from where the
// video stands; only at the end does it start again from the beginning.
void Play(HWND pane) {
    if (Mode(pane) == MCI_MODE_PLAY) {
        Send(pane, MCI_PAUSE);
        return;
    }
    if (playbar.slowPlaying) {
        StopSlow(pane);
        return;
    }
    // A video that played to its end stops on its last frame, one before the end.
    if (Send(pane, MCIWNDM_GETPOSITIONA) + 1 >= Send(pane, MCIWNDM_GETEND))
        Send(pane, MCI_SEEK, 0, MCIWND_START);
    if (playbar.slowMotion)
        StartSlow(pane);
    else
        Send(pane, MCI_PLAY);
}

// Has the player decode the frame it stands on, and draw it on dc.  It
// decodes only when it draws.
void DrawCurrentFrame(HWND pane, MCIDEVICEID device, HDC dc) {
    MCI_DGV_UPDATE_PARMS update = {};
    update.hDC = dc;
    Send(pane, MCIWNDM_GET_DEST, 0, reinterpret_cast<LPARAM>(&update.rc));
    mciSendCommandW(device, MCI_UPDATE, MCI_WAIT | MCI_DGV_UPDATE_HDC, reinterpret_cast<DWORD_PTR>(&update));
}

// Seeks so that the picture shown is the whole frame: from the key frame at
// or before it, each frame decoded over the one before, as playing does.
// Going on from the frame shown before saves decoding again what it holds.
// Each frame on the way costs Wine's player about 10 ms: with more than
// maxSteps of them, only the frame asked for is decoded (a mix of pictures,
// as Wine's own seek shows) and the picture is not whole.
void Seek(HWND pane, LRESULT frame, LRESULT maxSteps) {
    SeekPlan plan = PlanSeek(playbar.keyFrames, static_cast<int32_t>(frame),
                             static_cast<int32_t>(Send(pane, MCIWNDM_GETPOSITIONA)),
                             static_cast<int32_t>(playbar.wholeFrame), static_cast<int32_t>(maxSteps));
    if (plan.nothing) return;
    LRESULT from = plan.from;
    bool whole = plan.whole;
    MCIDEVICEID device = static_cast<MCIDEVICEID>(Send(pane, MCIWNDM_GETDEVICEID));
    // The frames on the way are drawn off screen, on one pixel: only their
    // decoding is wanted.
    HDC offScreen = CreateCompatibleDC(nullptr);
    for (LRESULT f = from; f < frame; ++f) {
        // Straight to the player: the control's own seek also redraws its playbar.
        MCI_SEEK_PARMS seek = {};
        seek.dwTo = static_cast<DWORD>(f);
        mciSendCommandW(device, MCI_SEEK, MCI_WAIT | MCI_TO, reinterpret_cast<DWORD_PTR>(&seek));
        DrawCurrentFrame(pane, device, offScreen);
    }
    DeleteDC(offScreen);
    Send(pane, MCI_SEEK, 0, frame);
    HDC dc = GetDC(pane);
    DrawCurrentFrame(pane, device, dc);
    ReleaseDC(pane, dc);
    playbar.wholeFrame = whole ? frame : -1;
}

// Seeking stops the video; a video that played before the user took the
// thumb plays on once it is let go.
void Track(HWND pane, HWND trackbar, int code) {
    // Wine ends a drag twice; the second end has nothing left to do.
    if (code == TB_ENDTRACK && !playbar.tracking) return;
    if (!playbar.tracking) {
        playbar.tracking = true;
        playbar.playedBeforeTrack = Mode(pane) == MCI_MODE_PLAY;
    }
    LRESULT frame = SendMessageW(trackbar, TBM_GETPOS, 0, 0);
    // The thumb's far end is the video's length, where Wine refuses to seek;
    // its last frame is one before.
    LRESULT last = Send(pane, MCIWNDM_GETEND) - 1;
    if (frame > last) frame = last;
    // While the thumb moves, a whole picture only where it comes quickly;
    // where it is let go, always.
    Seek(pane, frame, code == TB_THUMBTRACK ? kQuickSteps : LRESULT{INT32_MAX});
    if (code != TB_ENDTRACK) return;
    // Slow motion goes on by itself once the thumb is let go.
    if (playbar.playedBeforeTrack) Send(pane, MCI_PLAY);
    playbar.tracking = false;
}

// Wine's control sets the trackbar's position on its own, wrongly (to 0,
// even in the middle of a drag, so that the release reports 0): only the
// positions set here reach it.
LRESULT CALLBACK TrackbarProc(HWND trackbar, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TBM_SETPOS && !playbar.movingThumb) return 0;
    return CallWindowProcW(playbar.wineTrackbarProc, trackbar, message, wParam, lParam);
}

void MoveThumb(HWND trackbar, LRESULT frame) {
    playbar.movingThumb = true;
    SendMessageW(trackbar, TBM_SETPOS, TRUE, frame);
    playbar.movingThumb = false;
}

// The wake timer runs while the video plays, and only then.
void PaceWakeTimer(HWND pane) {
    bool playing = Mode(pane) == MCI_MODE_PLAY;
    if (playing == playbar.waking) return;
    playbar.waking = playing;
    if (playing)
        SetTimer(pane, kWakeTimer, kWakePeriodMs, nullptr);
    else
        KillTimer(pane, kWakeTimer);
}

// The thumb follows the video, and the range follows the video's length.
void Follow(HWND pane) {
    PaceWakeTimer(pane);
    if (playbar.tracking) return;
    HWND trackbar = GetDlgItem(pane, kTrackbar);
    if (trackbar == nullptr) return;
    LRESULT start = Send(pane, MCIWNDM_GETSTART);
    LRESULT end = Send(pane, MCIWNDM_GETEND);
    if (end > start && (SendMessageW(trackbar, TBM_GETRANGEMIN, 0, 0) != start ||
                        SendMessageW(trackbar, TBM_GETRANGEMAX, 0, 0) != end)) {
        SendMessageW(trackbar, TBM_SETRANGEMIN, FALSE, start);
        SendMessageW(trackbar, TBM_SETRANGEMAX, TRUE, end);
    }
    LRESULT frame = Send(pane, MCIWNDM_GETPOSITIONA);
    if (SendMessageW(trackbar, TBM_GETPOS, 0, 0) != frame) MoveThumb(trackbar, frame);
}

// One frame forward in slow motion, until the last frame.
void StepSlow(HWND pane) {
    if (playbar.tracking) return;
    LRESULT next = Send(pane, MCIWNDM_GETPOSITIONA) + 1;
    if (next >= Send(pane, MCIWNDM_GETEND)) {
        StopSlow(pane);
        return;
    }
    Send(pane, MCI_SEEK, 0, next);
    Follow(pane);
}

// Normal speed or slow motion, taking over from whatever plays now.
void SetSlowMotion(HWND pane, bool slow) {
    if (slow == playbar.slowMotion) return;
    playbar.slowMotion = slow;
    if (slow && Mode(pane) == MCI_MODE_PLAY) {
        Send(pane, MCI_PAUSE);
        StartSlow(pane);
    } else if (!slow && playbar.slowPlaying) {
        StopSlow(pane);
        Send(pane, MCI_PLAY);
    }
}

// Back to the start, and a slower speed: the control's own when it has one.
void ShowPlaybarMenu(HWND pane) {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kItemBackToStart, Widen(kItemTextBackToStart).c_str());
    // Wine's control answers 0 when it cannot change the speed.
    LRESULT speed = Send(pane, MCIWNDM_GETSPEED);
    bool slow = speed > 0 ? speed == kSlowSpeed : playbar.slowMotion;
    if (speed > 0 || playbar.slowStepMs > 0) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING | (slow ? 0 : MF_CHECKED), kItemNormalSpeed,
                    Widen(kItemTextNormalSpeed).c_str());
        AppendMenuW(menu, MF_STRING | (slow ? MF_CHECKED : 0), kItemSlowSpeed,
                    Widen(kItemTextSlowSpeed).c_str());
    }
    RECT button = {};
    GetWindowRect(GetDlgItem(pane, kMenuButton), &button);
    UINT item = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_BOTTOMALIGN, button.left, button.top,
                               0, pane, nullptr);
    DestroyMenu(menu);
    switch (item) {
    case kItemBackToStart:
        // As on the control's own seeks, the video stops there.
        StopSlow(pane);
        Send(pane, MCI_SEEK, 0, MCIWND_START);
        break;
    case kItemNormalSpeed:
        if (speed > 0)
            Send(pane, MCIWNDM_SETSPEED, 0, kNormalSpeed);
        else
            SetSlowMotion(pane, false);
        break;
    case kItemSlowSpeed:
        if (speed > 0)
            Send(pane, MCIWNDM_SETSPEED, 0, kSlowSpeed);
        else
            SetSlowMotion(pane, true);
        break;
    default:
        break;
    }
    Follow(pane);
}

LRESULT CALLBACK PlaybarProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kPlayButton) {
            Play(pane);
            return 0;
        }
        if (LOWORD(wParam) == kMenuButton) {
            ShowPlaybarMenu(pane);
            return 0;
        }
        break;
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(pane, kTrackbar)) {
            Track(pane, reinterpret_cast<HWND>(lParam), LOWORD(wParam));
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == kFollowTimer) {
            Follow(pane);
            return 0;
        }
        if (wParam == kSlowTimer) {
            StepSlow(pane);
            return 0;
        }
        if (wParam == kWakeTimer) return 0;
        break;
    default:
        break;
    }
    return CallWindowProcW(playbar.wineProc, pane, message, wParam, lParam);
}

}  // namespace

bool RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void FixPlaybar(HWND pane, const char* videoPath) {
    if (playbar.wineProc != nullptr) return;
    // Half speed: each frame stays twice its time.
    AviHeader header;
    ReadAviHeader(videoPath, &header);
    playbar.slowStepMs = static_cast<UINT>(header.microsecondsPerFrame / 500);
    playbar.wholeFrame = -1;
    if (std::FILE* file = OpenNamedFile(videoPath, "rb")) {
        ReadAviKeyFrames(file, &playbar.keyFrames);
        std::fclose(file);
    }
    // The W calls keep the control a Unicode window, as Wine made it.
    playbar.wineProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PlaybarProc)));
    HWND trackbar = GetDlgItem(pane, kTrackbar);
    if (trackbar != nullptr)
        playbar.wineTrackbarProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(trackbar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TrackbarProc)));
    SetTimer(pane, kFollowTimer, kFollowPeriodMs, nullptr);
}
