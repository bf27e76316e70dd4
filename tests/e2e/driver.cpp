// zarbel-driver: a console helper that the end-to-end scenarios run under
// Wine, beside the program, to find its windows, read what they show and act
// on them the way the scenarios need.  One command per run; results go to
// standard output, one line each; the exit status is 0 on success, 1 when
// the thing looked for did not come, 2 on a usage error.
#include <windows.h>
#include <commctrl.h>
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
constexpr int kFileTypeCombo = 0x470;
constexpr int kMessageText = 0xFFFF;

HWND ParseHandle(const char* text) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(text, nullptr, 0)));
}

std::string ClassOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// WM_GETTEXT with a timeout, so a hung window cannot hang the scenario.
std::string TextOf(HWND window) {
    char text[4096] = {};
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 2000, &result);
    return text;
}

// Control ids are shown as signed 16-bit values; the static of a message box is -1.
int IdOf(HWND window) {
    return static_cast<short>(GetDlgCtrlID(window));
}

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

// The same through the wide-character message, as UTF-8: what the window
// holds, whatever the code page of the program or of this driver.
std::string WideTextOf(HWND window) {
    wchar_t text[4096] = {};
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                        &result);
    char utf8[4096 * 3] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

// An argument as the wide characters the command line holds: a path with
// characters the driver's own code page lacks ("dossier Ω") arrives whole.
std::wstring WideArg(int index) {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring arg = args != nullptr && index < count ? args[index] : L"";
    LocalFree(args);
    return arg;
}

std::string Field(const char* arg) {
    return std::strcmp(arg, "-") == 0 ? std::string() : std::string(arg);
}

void PrintWindowLine(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    std::printf("%#llx\t%s\t%s\t%d\t%ld %ld %ld %ld\n",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)),
                ClassOf(window).c_str(), TextOf(window).c_str(), IsWindowVisible(window) ? 1 : 0,
                r.left, r.top, r.right, r.bottom);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: zarbel-driver COMMAND ...\n"
                 "  wait CLASS|- CAPTION|- MS         a visible top-level window: its handle\n"
                 "  find CLASS|- CAPTION|-            any such window, shown or not: handle and line\n"
                 "  wait-open-dialog MS               the open-file dialog's handle\n"
                 "  wait-message-box MS               handle, caption and text of a message box\n"
                 "  wait-gone HWND MS                 until the window no longer exists\n"
                 "  list                              every top-level window\n"
                 "  children HWND                     every descendant: handle class id text screen-rect\n"
                 "  text HWND [ID]                    the text of the window or of its control\n"
                 "  wide-text HWND [ID]               the same read as wide characters, in UTF-8\n"
                 "  set-text HWND ID TEXT             put the text (wide, as given) in a dialog's control\n"
                 "  show-text TEXT MS                 draw the text as the strip does (pieces split at '&'),\n"
                 "                                    at (600, 600), for MS milliseconds\n"
                 "  code-page                         this process's ANSI code page (the locale's)\n"
                 "  open-file HWND PATH               type the path in an open-file dialog and press OK\n"
                 "  cancel HWND                       press Cancel in a dialog\n"
                 "  press HWND ID                     click a dialog button\n"
                 "  command HWND ID                   post WM_COMMAND with the id\n"
                 "  close HWND                        post WM_CLOSE\n"
                 "  client HWND                       client width, height and its screen origin\n"
                 "  visible HWND                      1 or 0\n"
                 "  toolbar-button HWND INDEX         a toolbar button's rectangle, in screen pixels\n"
                 "  rect HWND MSG WPARAM              a rectangle the window writes for the message\n"
                 "                                    (TBM_GETTHUMBRECT...), in screen pixels\n"
                 "  close-box HWND                    the screen point of the window's close box\n"
                 "  send HWND MSG WPARAM LPARAM       SendMessage with numbers; prints the result\n"
                 "  send-text HWND MSG WPARAM TEXT    SendMessage with lParam pointing at a 256-byte\n"
                 "                                    copy of TEXT; prints the result and the buffer\n");
    return 2;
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
        if (SendMessageTimeoutA(window, message, wParam, reinterpret_cast<LPARAM>(remote),
                                SMTO_ABORTIFHUNG, 2000, &result) &&
            (result != 0 || message != TB_GETITEMRECT)) {
            SIZE_T read = 0;
            ok = ReadProcessMemory(process, remote, out, sizeof(RECT), &read) && read == sizeof(RECT);
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string command = argv[1];
    auto need = [&](int n) { return argc >= n + 2; };

    if (command == "wait" && need(3)) {
        Search s;
        s.className = Field(argv[2]);
        s.caption = Field(argv[3]);
        s.visibleOnly = true;
        HWND window = WaitTopLevel(s, std::strtoul(argv[4], nullptr, 0));
        if (window == nullptr) return 1;
        std::printf("%#llx\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
        return 0;
    }
    if (command == "find" && need(2)) {
        Search s;
        s.className = Field(argv[2]);
        s.caption = Field(argv[3]);
        HWND window = FindTopLevel(s);
        if (window == nullptr) return 1;
        PrintWindowLine(window);
        return 0;
    }
    if (command == "wait-open-dialog" && need(1)) {
        Search s;
        s.className = "#32770";
        s.childId = kFileNameCombo;
        s.visibleOnly = true;
        HWND window = WaitTopLevel(s, std::strtoul(argv[2], nullptr, 0));
        if (window == nullptr) return 1;
        std::printf("%#llx\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
        return 0;
    }
    if (command == "wait-message-box" && need(1)) {
        Search s;
        s.className = "#32770";
        s.childId = kMessageText;
        s.visibleOnly = true;
        HWND window = WaitTopLevel(s, std::strtoul(argv[2], nullptr, 0));
        if (window == nullptr) return 1;
        std::printf("%#llx\t%s\t%s\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)),
                    TextOf(window).c_str(), TextOf(GetDlgItem(window, kMessageText)).c_str());
        return 0;
    }
    if (command == "wait-gone" && need(2)) {
        HWND window = ParseHandle(argv[2]);
        DWORD timeout = std::strtoul(argv[3], nullptr, 0);
        DWORD start = GetTickCount();
        while (IsWindow(window)) {
            if (GetTickCount() - start >= timeout) return 1;
            Sleep(50);
        }
        return 0;
    }
    if (command == "list") {
        Search s;
        EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&s));
        for (HWND window : s.found) PrintWindowLine(window);
        return 0;
    }
    if (command == "children" && need(1)) {
        EnumChildWindows(
            ParseHandle(argv[2]),
            [](HWND child, LPARAM) -> BOOL {
                RECT r = {};
                GetWindowRect(child, &r);
                std::printf("%#llx\t%s\t%d\t%s\t%ld %ld %ld %ld\tparent %#llx\t%d\n",
                            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(child)),
                            ClassOf(child).c_str(), IdOf(child), TextOf(child).c_str(), r.left, r.top,
                            r.right, r.bottom,
                            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(GetParent(child))),
                            IsWindowVisible(child) ? 1 : 0);
                return TRUE;
            },
            0);
        return 0;
    }
    if (command == "text" && need(1)) {
        HWND window = ParseHandle(argv[2]);
        if (argc >= 4) window = GetDlgItem(window, std::strtol(argv[3], nullptr, 0));
        if (window == nullptr) return 1;
        std::printf("%s\n", TextOf(window).c_str());
        return 0;
    }
    if (command == "wide-text" && need(1)) {
        HWND window = ParseHandle(argv[2]);
        if (argc >= 4) window = GetDlgItem(window, std::strtol(argv[3], nullptr, 0));
        if (window == nullptr) return 1;
        std::printf("%s\n", WideTextOf(window).c_str());
        return 0;
    }
    if (command == "set-text" && need(3)) {
        HWND control = GetDlgItem(ParseHandle(argv[2]), std::strtol(argv[3], nullptr, 0));
        if (control == nullptr) return 1;
        std::wstring text = WideArg(4);
        DWORD_PTR result = 0;
        SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                            2000, &result);
        return 0;
    }
    if (command == "show-text" && need(2)) {
        // The text drawn as the lyric strip draws its pieces (a window's
        // default font, TextOutW, opaque on the window colour) in a window
        // of the driver's own at (600, 600), for as long as asked.
        // With '&' marks, piece by piece as the strip does it: each piece
        // after the previous one's extent.
        static std::vector<std::wstring> pieces;
        std::wstring text = WideArg(2);
        size_t begin = (!text.empty() && text[0] == L'&') ? 1 : 0;
        for (;;) {
            size_t end = text.find(L'&', begin);
            pieces.push_back(text.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin));
            if (end == std::wstring::npos) break;
            begin = end + 1;
        }
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = [](HWND w, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message != WM_PAINT) return DefWindowProcW(w, message, wParam, lParam);
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(w, &paint);
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            int x = 0;
            for (const std::wstring& piece : pieces) {
                TextOutW(dc, x, 10, piece.c_str(), static_cast<int>(piece.size()));
                SIZE size = {0, 0};
                GetTextExtentPoint32W(dc, piece.c_str(), static_cast<int>(piece.size()), &size);
                x += size.cx;
            }
            EndPaint(w, &paint);
            return 0;
        };
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = L"ZarbelDriverText";
        RegisterClassW(&windowClass);
        HWND window = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 600,
                                      600, 320, 40, nullptr, nullptr, windowClass.hInstance, nullptr);
        if (window == nullptr) return 1;
        DWORD start = GetTickCount();
        DWORD duration = std::strtoul(argv[3], nullptr, 0);
        while (GetTickCount() - start < duration) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            Sleep(20);
        }
        DestroyWindow(window);
        return 0;
    }
    if (command == "code-page") {
        std::printf("%u\n", GetACP());
        return 0;
    }
    if (command == "open-file" && need(2)) {
        HWND dialog = ParseHandle(argv[2]);
        HWND edit = GetDlgItem(dialog, kFileNameCombo);
        if (edit != nullptr) {
            HWND inner = FindWindowExA(edit, nullptr, "Edit", nullptr);
            if (inner != nullptr) edit = inner;
        } else {
            edit = GetDlgItem(dialog, kFileNameEdit);
        }
        if (edit == nullptr) return 1;
        DWORD_PTR result = 0;
        std::wstring path = WideArg(3);
        SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_ABORTIFHUNG,
                            2000, &result);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        return 0;
    }
    if (command == "cancel" && need(1)) {
        HWND dialog = ParseHandle(argv[2]);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    }
    if (command == "press" && need(2)) {
        HWND button = GetDlgItem(ParseHandle(argv[2]), std::strtol(argv[3], nullptr, 0));
        if (button == nullptr) return 1;
        PostMessageA(button, BM_CLICK, 0, 0);
        return 0;
    }
    if (command == "command" && need(2)) {
        PostMessageA(ParseHandle(argv[2]), WM_COMMAND, std::strtoul(argv[3], nullptr, 0), 0);
        return 0;
    }
    if (command == "close" && need(1)) {
        PostMessageA(ParseHandle(argv[2]), WM_CLOSE, 0, 0);
        return 0;
    }
    if (command == "client" && need(1)) {
        HWND window = ParseHandle(argv[2]);
        RECT r = {};
        if (!GetClientRect(window, &r)) return 1;
        POINT origin = {0, 0};
        ClientToScreen(window, &origin);
        std::printf("%ld %ld %ld %ld\n", r.right - r.left, r.bottom - r.top, origin.x, origin.y);
        return 0;
    }
    if (command == "visible" && need(1)) {
        std::printf("%d\n", IsWindowVisible(ParseHandle(argv[2])) ? 1 : 0);
        return 0;
    }
    if (command == "toolbar-button" && need(2)) {
        HWND toolbar = ParseHandle(argv[2]);
        RECT r = {};
        if (!RemoteRect(toolbar, TB_GETITEMRECT, std::strtoul(argv[3], nullptr, 0), &r)) return 1;
        MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&r), 2);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    if (command == "rect" && need(3)) {
        HWND window = ParseHandle(argv[2]);
        RECT r = {};
        if (!RemoteRect(window, std::strtoul(argv[3], nullptr, 0), std::strtoul(argv[4], nullptr, 0), &r))
            return 1;
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    if (command == "close-box" && need(1)) {
        // Looks along the caption, from the right, for the point that the
        // window itself calls its close box.
        HWND window = ParseHandle(argv[2]);
        RECT r = {};
        GetWindowRect(window, &r);
        for (LONG y = r.top + 1; y < r.top + 40 && y < r.bottom; y += 2) {
            for (LONG x = r.right - 2; x > r.right - 80 && x > r.left; x -= 2) {
                DWORD_PTR hit = 0;
                SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 2000, &hit);
                if (hit == HTCLOSE) {
                    // Aim at the middle of the button.
                    auto isClose = [&](LONG px, LONG py) {
                        DWORD_PTR h = 0;
                        SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(px, py), SMTO_ABORTIFHUNG,
                                            2000, &h);
                        return h == HTCLOSE;
                    };
                    LONG left = x, bottom = y;
                    while (isClose(left - 1, y)) --left;
                    while (isClose(x, bottom + 1)) ++bottom;
                    std::printf("%ld %ld\n", (left + x) / 2, (y + bottom) / 2);
                    return 0;
                }
            }
        }
        return 1;
    }
    if (command == "send" && need(4)) {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(ParseHandle(argv[2]), std::strtoul(argv[3], nullptr, 0),
                                 std::strtoull(argv[4], nullptr, 0), std::strtoll(argv[5], nullptr, 0),
                                 SMTO_ABORTIFHUNG, 2000, &result))
            return 1;
        std::printf("%lld\n", static_cast<long long>(result));
        return 0;
    }
    if (command == "send-text" && need(4)) {
        HWND window = ParseHandle(argv[2]);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (process == nullptr) return 1;
        char buffer[256] = {};
        std::strncpy(buffer, argv[5], sizeof buffer - 1);
        void* remote = VirtualAllocEx(process, nullptr, sizeof buffer, MEM_COMMIT, PAGE_READWRITE);
        SIZE_T moved = 0;
        DWORD_PTR result = 0;
        bool ok = remote != nullptr && WriteProcessMemory(process, remote, buffer, sizeof buffer, &moved) &&
                  SendMessageTimeoutA(window, std::strtoul(argv[3], nullptr, 0),
                                      std::strtoull(argv[4], nullptr, 0), reinterpret_cast<LPARAM>(remote),
                                      SMTO_ABORTIFHUNG, 5000, &result) &&
                  ReadProcessMemory(process, remote, buffer, sizeof buffer, &moved);
        if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
        CloseHandle(process);
        if (!ok) return 1;
        buffer[sizeof buffer - 1] = '\0';
        std::printf("%lld\t%s\n", static_cast<long long>(result), buffer);
        return 0;
    }
    return Usage();
}
