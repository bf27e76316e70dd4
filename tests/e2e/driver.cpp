// zarbel-driver: a console helper that the end-to-end scenarios run under
// Wine, beside the program, to find its windows, read what they show and act
// on them the way the scenarios need.  One command per run; results go to
// standard output, one line each; the exit status is 0 on success, 1 when
// the thing looked for did not come, 2 on a usage error.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The open-file dialog's file-name combo box (its edit sits inside it), the
// older file-name edit, and a message box's text.
constexpr int kFileNameCombo = 0x47C;
constexpr int kFileNameEdit = 0x480;
constexpr int kMessageText = 0xFFFF;

HWND ParseHandle(const char* text) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(text, nullptr, 0)));
}

// How long a window is given to answer a message sent to it: a loaded
// machine may keep a busy thread from its queue for a while.
constexpr UINT kAnswerMs = 5000;

// A failure with its reason on the error output, which the scenarios keep
// for a failed scenario's report, and the last error Windows gave.
int Failed(const char* why) {
    std::fprintf(stderr, "zarbel-driver: %s (error %lu)\n", why, GetLastError());
    return 1;
}

// Returns once the window's thread has handled what was queued before; false
// when it does not answer.
bool Idle(HWND window) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerMs, &result) != 0;
}

std::string Utf8(const std::wstring& text) {
    char utf8[4096 * 3] = {};
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

std::string ClassOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// A window that does not answer in time: said, and the driver ends with 3,
// so that no scenario takes an unanswered question for an empty text.
void NoAnswer(const char* what) {
    std::fprintf(stderr, "zarbel-driver: %s: no answer in %u ms (error %lu)\n", what, kAnswerMs, GetLastError());
    std::exit(3);
}

// WM_GETTEXT with a timeout, so a hung window cannot hang the scenario.
// Asked of one window (mustAnswer), no answer ends the driver; while going
// through many, a window that does not answer reads as empty.
std::string TextOf(HWND window, bool mustAnswer = false) {
    char text[4096] = {};
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                             kAnswerMs, &result) &&
        mustAnswer)
        NoAnswer("WM_GETTEXT");
    return text;
}

// The same through the wide-character message, as UTF-8: what the window
// holds, whatever the code page of the program or of this driver.
std::string WideTextOf(HWND window) {
    wchar_t text[4096] = {};
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kAnswerMs,
                             &result))
        NoAnswer("WM_GETTEXT");
    return Utf8(text);
}

// The command's argument (0 for the first after its name) as the wide
// characters the command line holds: a path with characters the driver's
// own code page lacks ("dossier Ω") arrives whole.
std::wstring WideArg(int index) {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring arg = args != nullptr && index + 2 < count ? args[index + 2] : L"";
    LocalFree(args);
    return arg;
}

// Control ids are shown as signed 16-bit values; the static of a message box is -1.
int IdOf(HWND window) { return static_cast<short>(GetDlgCtrlID(window)); }

struct Search {
    std::string className;  // empty: any
    std::string caption;    // empty: any
    int childId = 0;        // nonzero: the window must hold a descendant with this id
    bool visibleOnly = false;
    std::vector<HWND> found;
};

bool HasDescendant(HWND window, int id) {
    struct Look {
        int id;
        bool found;
    } look = {id, false};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            Look* l = reinterpret_cast<Look*>(data);
            if (IdOf(child) == static_cast<short>(l->id)) {
                l->found = true;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&look));
    return look.found;
}

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM data) {
    Search* s = reinterpret_cast<Search*>(data);
    if (!s->className.empty() && ClassOf(window) != s->className) return TRUE;
    if (!s->caption.empty() && TextOf(window) != s->caption) return TRUE;
    if (s->visibleOnly && !IsWindowVisible(window)) return TRUE;
    if (s->childId != 0 && !HasDescendant(window, s->childId)) return TRUE;
    s->found.push_back(window);
    return TRUE;
}

HWND FindTopLevel(Search search) {
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found.empty() ? nullptr : search.found.front();
}

// Polls until the window turns up or the time runs out.
HWND WaitTopLevel(const Search& search, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        HWND window = FindTopLevel(search);
        if (window != nullptr) return window;
        if (GetTickCount() - start >= timeoutMs) return nullptr;
        Sleep(50);
    }
}

std::string Field(const char* arg) { return std::strcmp(arg, "-") == 0 ? std::string() : std::string(arg); }

void PrintWindowLine(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    std::printf("%#llx\t%s\t%s\t%d\t%ld %ld %ld %ld\n",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)), ClassOf(window).c_str(),
                TextOf(window).c_str(), IsWindowVisible(window) ? 1 : 0, r.left, r.top, r.right, r.bottom);
}

// Sends a message whose lParam points at a RECT, in the window's own process.
bool RemoteRect(HWND window, UINT message, WPARAM wParam, RECT* out) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process == nullptr) return false;
    void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    bool ok = false;
    if (remote != nullptr) {
        DWORD_PTR result = 0;
        if (SendMessageTimeoutA(window, message, wParam, reinterpret_cast<LPARAM>(remote), SMTO_NORMAL,
                                kAnswerMs, &result)) {
            SIZE_T read = 0;
            ok = ReadProcessMemory(process, remote, out, sizeof(RECT), &read) && read == sizeof(RECT);
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return ok;
}

// --- the commands: one function each, arguments after the command's name ---

void PrintHandle(HWND window) {
    std::printf("%#llx\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
}

DWORD Milliseconds(const char* text) { return std::strtoul(text, nullptr, 0); }

int Wait(char** arg) {
    Search s;
    s.className = Field(arg[0]);
    s.caption = Field(arg[1]);
    s.visibleOnly = true;
    HWND window = WaitTopLevel(s, Milliseconds(arg[2]));
    if (window == nullptr) return 1;
    PrintHandle(window);
    return 0;
}

int Find(char** arg) {
    Search s;
    s.className = Field(arg[0]);
    s.caption = Field(arg[1]);
    HWND window = FindTopLevel(s);
    if (window == nullptr) return 1;
    PrintWindowLine(window);
    return 0;
}

// A visible dialog that holds a control with the id, once it shows.
HWND WaitDialogHolding(int childId, const char* ms) {
    Search s;
    s.className = "#32770";
    s.childId = childId;
    s.visibleOnly = true;
    return WaitTopLevel(s, Milliseconds(ms));
}

int WaitOpenDialog(char** arg) {
    HWND window = WaitDialogHolding(kFileNameCombo, arg[0]);
    if (window == nullptr) return 1;
    PrintHandle(window);
    return 0;
}

int WaitMessageBox(char** arg) {
    HWND window = WaitDialogHolding(kMessageText, arg[0]);
    if (window == nullptr) return 1;
    std::printf("%#llx\t%s\t%s\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)),
                TextOf(window, true).c_str(), TextOf(GetDlgItem(window, kMessageText), true).c_str());
    return 0;
}

int WaitGone(char** arg) {
    HWND window = ParseHandle(arg[0]);
    DWORD timeout = Milliseconds(arg[1]);
    DWORD start = GetTickCount();
    while (IsWindow(window)) {
        if (GetTickCount() - start >= timeout) return 1;
        Sleep(50);
    }
    return 0;
}

int Children(char** arg) {
    EnumChildWindows(
        ParseHandle(arg[0]),
        [](HWND child, LPARAM) -> BOOL {
            RECT r = {};
            GetWindowRect(child, &r);
            std::printf("%#llx\t%s\t%d\t%s\t%ld %ld %ld %ld\tparent %#llx\t%d\n",
                        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(child)),
                        ClassOf(child).c_str(), IdOf(child), TextOf(child).c_str(), r.left, r.top, r.right,
                        r.bottom,
                        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(GetParent(child))),
                        IsWindowVisible(child) ? 1 : 0);
            return TRUE;
        },
        0);
    return 0;
}

// The second argument, when given, names a control of the window.
int Text(char** arg) {
    HWND window = ParseHandle(arg[0]);
    if (arg[1] != nullptr) window = GetDlgItem(window, std::strtol(arg[1], nullptr, 0));
    if (window == nullptr) return 1;
    std::printf("%s\n", TextOf(window, true).c_str());
    return 0;
}

int OpenFile(char** arg) {
    HWND dialog = ParseHandle(arg[0]);
    HWND edit = GetDlgItem(dialog, kFileNameCombo);
    if (edit != nullptr) {
        HWND inner = FindWindowExA(edit, nullptr, "Edit", nullptr);
        if (inner != nullptr) edit = inner;
    } else {
        edit = GetDlgItem(dialog, kFileNameEdit);
    }
    if (edit == nullptr) return Failed("open-file: no file-name box in the dialog");
    std::wstring path = WideArg(1);
    // The dialog fills its boxes while it starts up, and on a loaded machine
    // that may go on after it shows: the path goes in once the dialog's
    // thread is idle, and OK only once the box holds it, or OK would open
    // whatever the dialog put there itself.
    for (int attempt = 0;; ++attempt) {
        if (!Idle(dialog)) return Failed("open-file: the dialog does not answer");
        DWORD_PTR result = 0;
        SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_ABORTIFHUNG,
                            kAnswerMs, &result);
        if (!Idle(dialog)) return Failed("open-file: the dialog does not answer");
        if (WideTextOf(edit) == Utf8(path)) break;
        if (attempt == 5) return Failed("open-file: the file-name box does not keep the path");
        Sleep(100);
    }
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    return 0;
}

int Cancel(char** arg) {
    HWND dialog = ParseHandle(arg[0]);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    return 0;
}

// A push button is pressed by the notice it gives its dialog, as Cancel is:
// BM_CLICK goes through the button's mouse handling, which takes the focus
// and the capture, and a dialog that is not active yet (a message box that
// has just come up) loses the capture when the activation lands, and with it
// the click.  Check boxes and radio buttons keep BM_CLICK, which turns them.
int Press(char** arg) {
    HWND dialog = ParseHandle(arg[0]);
    int id = static_cast<int>(std::strtol(arg[1], nullptr, 0));
    HWND button = GetDlgItem(dialog, id);
    if (button == nullptr) return Failed("press: no such button in the dialog");
    if (!IsWindowEnabled(button)) return Failed("press: the button is disabled");
    LONG type = GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK;
    if (ClassOf(button) == "Button" && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON))
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    else
        PostMessageA(button, BM_CLICK, 0, 0);
    return 0;
}

int Close(char** arg) {
    PostMessageA(ParseHandle(arg[0]), WM_CLOSE, 0, 0);
    return 0;
}

int Client(char** arg) {
    HWND window = ParseHandle(arg[0]);
    RECT r = {};
    if (!GetClientRect(window, &r)) return Failed("client: GetClientRect failed");
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    std::printf("%ld %ld %ld %ld\n", r.right - r.left, r.bottom - r.top, origin.x, origin.y);
    return 0;
}

int Visible(char** arg) {
    std::printf("%d\n", IsWindowVisible(ParseHandle(arg[0])) ? 1 : 0);
    return 0;
}

int Rect(char** arg) {
    HWND window = ParseHandle(arg[0]);
    RECT r = {};
    if (!RemoteRect(window, std::strtoul(arg[1], nullptr, 0), std::strtoul(arg[2], nullptr, 0), &r)) return 1;
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
}

// Looks along the caption, from the right, for the point that the window
// itself calls its close box, and aims at the middle of that button.
int CloseBox(char** arg) {
    HWND window = ParseHandle(arg[0]);
    auto isClose = [&](LONG x, LONG y) {
        DWORD_PTR hit = 0;
        SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_NORMAL, kAnswerMs, &hit);
        return hit == HTCLOSE;
    };
    RECT r = {};
    GetWindowRect(window, &r);
    for (LONG y = r.top + 1; y < r.top + 40 && y < r.bottom; y += 2) {
        for (LONG x = r.right - 2; x > r.right - 80 && x > r.left; x -= 2) {
            if (!isClose(x, y)) continue;
            LONG left = x, bottom = y;
            while (isClose(left - 1, y)) --left;
            while (isClose(x, bottom + 1)) ++bottom;
            std::printf("%ld %ld\n", (left + x) / 2, (y + bottom) / 2);
            return 0;
        }
    }
    return 1;
}

int Send(char** arg) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(ParseHandle(arg[0]), std::strtoul(arg[1], nullptr, 0),
                             std::strtoull(arg[2], nullptr, 0), std::strtoll(arg[3], nullptr, 0),
                             SMTO_NORMAL, kAnswerMs, &result))
        return Failed("send: no answer");
    std::printf("%lld\n", static_cast<long long>(result));
    return 0;
}

int Owner(char** arg) {
    HWND owner = GetWindow(ParseHandle(arg[0]), GW_OWNER);
    std::printf("%#llx\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(owner)));
    return 0;
}
int WideText(char** arg) {
    HWND window = ParseHandle(arg[0]);
    if (arg[1] != nullptr) window = GetDlgItem(window, std::strtol(arg[1], nullptr, 0));
    if (window == nullptr) return 1;
    std::printf("%s\n", WideTextOf(window).c_str());
    return 0;
}
// A part of a status bar, read through memory in the program's own process
// (the bar writes the text where the message points).
int StatusText(char** arg) {
    HWND bar = ParseHandle(arg[0]);
    DWORD process = 0;
    GetWindowThreadProcessId(bar, &process);
    HANDLE handle = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (handle == nullptr) return 1;
    const size_t size = 512 * sizeof(wchar_t);
    void* remote = VirtualAllocEx(handle, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    wchar_t text[512] = {};
    DWORD_PTR result = 0;
    bool ok = remote != nullptr &&
              SendMessageTimeoutW(bar, WM_USER + 13 /* SB_GETTEXTW */, std::strtoul(arg[1], nullptr, 0),
                                  reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, kAnswerMs, &result) &&
              ReadProcessMemory(handle, remote, text, size - sizeof(wchar_t), nullptr);
    if (remote != nullptr) VirtualFreeEx(handle, remote, 0, MEM_RELEASE);
    CloseHandle(handle);
    if (!ok) return Failed("status-text: no answer");
    char utf8[512 * 3] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::printf("%s\n", utf8);
    return 0;
}

int SetText(char** arg) {
    HWND control = GetDlgItem(ParseHandle(arg[0]), std::strtol(arg[1], nullptr, 0));
    if (control == nullptr) return 1;
    std::wstring text = WideArg(2);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                        kAnswerMs, &result);
    return 0;
}
int PostCommand(char** arg) {
    PostMessageA(ParseHandle(arg[0]), WM_COMMAND, std::strtoul(arg[1], nullptr, 0), 0);
    return 0;
}
int CodePage(char**) {
    std::printf("%u\n", GetACP());
    return 0;
}

// The text drawn as the lyric strip draws a segment: split at its '&' marks,
// each piece after the previous one's extent, TextOutW in a window's default
// font, opaque on the window colour.
std::vector<std::wstring> shownPieces;

bool shownFromMark = false;

LRESULT CALLBACK ShownTextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // The strip underlines the syllable to tap next: at the segment's start,
    // the first piece when the segment starts with a mark.
    HFONT plain = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
    LOGFONTW look = {};
    GetObjectW(plain, sizeof look, &look);
    look.lfUnderline = TRUE;
    HFONT underlined = CreateFontIndirectW(&look);
    int x = 0;
    for (size_t i = 0; i < shownPieces.size(); ++i) {
        const std::wstring& piece = shownPieces[i];
        SelectObject(dc, i == 0 && shownFromMark ? underlined : plain);
        TextOutW(dc, x, 10, piece.c_str(), static_cast<int>(piece.size()));
        SIZE size = {0, 0};
        GetTextExtentPoint32W(dc, piece.c_str(), static_cast<int>(piece.size()), &size);
        x += size.cx;
    }
    SelectObject(dc, plain);
    DeleteObject(underlined);
    EndPaint(window, &paint);
    return 0;
}

int ShowText(char** arg) {
    std::wstring text = WideArg(0);
    shownFromMark = !text.empty() && text[0] == L'&';
    size_t begin = shownFromMark ? 1 : 0;
    for (;;) {
        size_t end = text.find(L'&', begin);
        shownPieces.push_back(
            text.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin));
        if (end == std::wstring::npos) break;
        begin = end + 1;
    }
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = ShownTextProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"ZarbelDriverText";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 600,
                                  600, 320, 40, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) return 1;
    DWORD start = GetTickCount();
    DWORD duration = std::strtoul(arg[1], nullptr, 0);
    // Until the time is over or the window is closed (WM_CLOSE destroys it),
    // so that a caller done with the picture need not wait for the rest.
    while (IsWindow(window) && GetTickCount() - start < duration) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(20);
    }
    if (IsWindow(window)) DestroyWindow(window);
    return 0;
}

// The video's clock against the system's: every change of the pane's
// position, as "frame<TAB>Unix time in microseconds", one line as it comes,
// until the position passes LAST or MS milliseconds have gone.  The system
// time is the host's, so a scenario can aim real keys at frames.
int FrameClock(char** arg) {
    HWND pane = ParseHandle(arg[0]);
    const long long last = std::strtoll(arg[1], nullptr, 0);
    const DWORD duration = std::strtoul(arg[2], nullptr, 0);
    const UINT getPosition = WM_USER + 102;  // MCIWNDM_GETPOSITIONA
    const DWORD start = GetTickCount();
    long long shown = -1;
    while (GetTickCount() - start < duration) {
        DWORD_PTR position = 0;
        if (!SendMessageTimeoutA(pane, getPosition, 0, 0, SMTO_NORMAL, kAnswerMs, &position)) return 1;
        FILETIME now;
        GetSystemTimePreciseAsFileTime(&now);
        long long frame = static_cast<long long>(static_cast<LONG_PTR>(position));
        if (frame != shown) {
            // 100 ns units since 1601 to microseconds since 1970.
            unsigned long long ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
            std::printf("%lld\t%llu\n", frame, (ticks - 116444736000000000ull) / 10);
            std::fflush(stdout);
            shown = frame;
        }
        if (frame > last) return 0;
        Sleep(1);
    }
    return 0;
}

// The frame number a picture shows, read off the screen: BITS blocks in a
// row from (X, Y), STEP pixels apart, a light block a 1, the lowest bit
// first.  Every change as "number<TAB>Unix time in microseconds" until MS
// milliseconds have gone.
int PictureClock(char** arg) {
    const int x = std::atoi(arg[0]), y = std::atoi(arg[1]), step = std::atoi(arg[2]), bits = std::atoi(arg[3]);
    const DWORD duration = std::strtoul(arg[4], nullptr, 0);
    if (bits < 1 || bits > 30 || step < 1) return 2;
    const int width = step * bits;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* pixels = nullptr;
    HBITMAP row = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (row == nullptr) return 1;
    HGDIOBJ old = SelectObject(memory, row);
    const DWORD start = GetTickCount();
    long long shown = -1;
    while (GetTickCount() - start < duration) {
        BitBlt(memory, 0, 0, width, 1, screen, x, y, SRCCOPY);
        GdiFlush();
        FILETIME now;
        GetSystemTimePreciseAsFileTime(&now);
        long long number = 0;
        for (int b = 0; b < bits; ++b) {
            DWORD p = static_cast<const DWORD*>(pixels)[b * step + step / 2];
            int light = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            if (light > 3 * 128) number |= 1LL << b;
        }
        if (number != shown) {
            unsigned long long ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
            std::printf("%lld\t%llu\n", number, (ticks - 116444736000000000ull) / 10);
            std::fflush(stdout);
            shown = number;
        }
        Sleep(1);
    }
    SelectObject(memory, old);
    DeleteObject(row);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return 0;
}

struct Command {
    const char* name;
    int arguments;           // at least this many follow the name; more are ignored
    const char* synopsis;    // the arguments, for the usage text
    const char* what;        // what it does or prints
    int (*run)(char** arg);  // arg ends with a null, so an optional last argument can be tested
};

// One row per command.
const Command kCommands[] = {
    {"wait", 3, "CLASS|- CAPTION|- MS", "a visible top-level window: its handle", Wait},
    {"find", 2, "CLASS|- CAPTION|-", "any such window, shown or not: handle and line", Find},
    {"wait-open-dialog", 1, "MS", "the open-file dialog's handle", WaitOpenDialog},
    {"wait-message-box", 1, "MS", "handle, caption and text of a message box", WaitMessageBox},
    {"wait-gone", 2, "HWND MS", "until the window no longer exists", WaitGone},
    {"children", 1, "HWND", "every descendant: handle class id text screen-rect", Children},
    {"text", 1, "HWND [ID]", "the text of the window or of its control", Text},
    {"open-file", 2, "HWND PATH", "type the path in an open-file dialog and press OK", OpenFile},
    {"cancel", 1, "HWND", "press Cancel in a dialog", Cancel},
    {"press", 2, "HWND ID", "click a dialog button", Press},
    {"close", 1, "HWND", "post WM_CLOSE", Close},
    {"client", 1, "HWND", "client width, height and its screen origin", Client},
    {"visible", 1, "HWND", "1 or 0", Visible},
    {"owner", 1, "HWND", "the window's owner, 0 for none", Owner},
    {"rect", 3, "HWND MSG WPARAM", "the rectangle the window writes for the message, on screen", Rect},
    {"close-box", 1, "HWND", "the screen point of the window's close box", CloseBox},
    {"send", 4, "HWND MSG WPARAM LPARAM", "SendMessage with numbers; prints the result", Send},
    {"command", 2, "HWND ID", "post WM_COMMAND with the id, as a menu item does", PostCommand},
    {"wide-text", 1, "HWND [ID]", "the text read as wide characters, in UTF-8", WideText},
    {"set-text", 3, "HWND ID TEXT", "put the text, wide as given, in a dialog's control", SetText},
    {"show-text", 2, "SEGMENT MS", "draw it as the strip does, at (600, 600), for MS ms or until closed", ShowText},
    {"code-page", 0, "", "this process's ANSI code page, the locale's", CodePage},
    {"status-text", 2, "HWND PART", "a part of a status bar, in UTF-8", StatusText},
    {"frame-clock", 3, "PANE LAST MS", "each change of the position: frame and Unix time in us", FrameClock},
    {"picture-clock", 5, "X Y STEP BITS MS", "each change of the number a picture shows in blocks: it and Unix time in us", PictureClock},
};

int Usage() {
    std::fprintf(stderr, "usage: zarbel-driver COMMAND ...\n");
    for (const Command& c : kCommands) {
        std::string call = std::string(c.name) + " " + c.synopsis;
        std::fprintf(stderr, "  %-34s %s\n", call.c_str(), c.what);
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    for (const Command& c : kCommands) {
        if (std::strcmp(argv[1], c.name) == 0) return argc - 2 >= c.arguments ? c.run(argv + 2) : Usage();
    }
    return Usage();
}
