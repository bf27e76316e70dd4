// What each timing key does, as the platform reports it: the space bar is the
// mouse button, Backspace takes back the last click, Ctrl+Z and Ctrl+Y undo
// and redo the last change to the log (a tap undone is taken back).
#pragma once

// The keys the rules know; every other key is kOther.
enum class TimingKey : unsigned char { kOther, kSpace, kBackspace, kZ, kY };

struct KeyMessage {
    TimingKey key;
    bool down;      // a key-down message, else a key-up
    bool wasDown;   // the platform's "already down" bit: auto-repeat
    bool control;   // Ctrl is held
    bool menuOpen;  // a menu of the program has the keyboard
};

enum class KeyAction : unsigned char {
    kPassOn,       // not a timing key: the message goes on as usual
    kSwallow,      // a timing key with nothing to do: no one else sees it
    kPress,        // the press handler, through TakePress
    kRefusePress,  // a press that must not count, nor its release
    kRelease,      // the release handler, through TakeRelease
    kTakeBack,     // TakeBackLastClick
    kUndo,         // the last change to the log undone (session/log_edits.h)
    kRedo,         // and done again
};

// The one place the keys' rules are written.  Auto-repeat adds nothing: one
// press, one release, one take-back per press of the key.  While a menu is
// open the timing keys never reach it (a space there would choose the
// highlighted item); a press made then does not count, but the release of a
// press held from before still ends its click, so the record stays whole.
KeyAction TimingKeyAction(const KeyMessage& message);
