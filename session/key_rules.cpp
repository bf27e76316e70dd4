// The timing keys' rules, for every front end.
#include "session/key_rules.h"

KeyAction TimingKeyAction(const KeyMessage& message) {
    bool repeat = message.down && message.wasDown;
    switch (message.key) {
    case TimingKey::kSpace:
        if (repeat) return KeyAction::kSwallow;
        if (!message.down) return KeyAction::kRelease;
        return message.menuOpen ? KeyAction::kRefusePress : KeyAction::kPress;
    case TimingKey::kZ:
    case TimingKey::kY:
        // Z or Y alone is a letter (a menu's mnemonic, say), not a timing key.
        if (!message.control) return KeyAction::kPassOn;
        // One step per press of the key, as for Backspace.
        if (!message.down || repeat || message.menuOpen) return KeyAction::kSwallow;
        return message.key == TimingKey::kZ ? KeyAction::kUndo : KeyAction::kRedo;
    case TimingKey::kBackspace:
        // Choice: a held Backspace takes back one click, not one per repeat,
        // so that a key left down cannot undo a whole song.
        if (!message.down || repeat || message.menuOpen) return KeyAction::kSwallow;
        return KeyAction::kTakeBack;
    case TimingKey::kOther:
        break;
    }
    return KeyAction::kPassOn;
}
