// Every resource and command identifier, by name.
#pragma once

// Menu "Zarbel", command identifiers.
#define IDM_QUIT          40002
#define IDM_ABOUT         40003
#define IDM_RESTART       40004
#define IDM_LYRICS_FILE   40005
#define IDM_SUBTITLE_FILE 40006
#define IDM_CLICKLOG_FILE 40007
#define IDM_GENERATE      40008
#define IDM_GENERATE_FROM 40009
#define IDM_OFFSETS       40010
#define IDM_CALIBRATE     40011
#define IDM_SOUND_PANEL   40012

// Dialog templates.
#define IDD_ABOUT     102
#define IDD_FILE_NAME 103
#define IDD_HIDDEN    106
#define IDD_OFFSETS   107

// Icon group.
#define IDI_ZARBEL 105

// Controls.
#define IDC_FILE_NAME   1000
#define IDC_PRESS_OFFSET   1001
#define IDC_RELEASE_OFFSET 1002
#define IDC_STATIC_TEXT -1
