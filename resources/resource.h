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
#define IDM_SOUND_SPECTRUM 40013

// Menu "&Relecture": checking and mending a timing.
#define IDM_REVIEW            40020
#define IDM_OPEN_LOG          40021
#define IDM_PREVIOUS_SYLLABLE 40022
#define IDM_NEXT_SYLLABLE     40023
#define IDM_PRESS_EARLIER     40024
#define IDM_PRESS_LATER       40025
#define IDM_RELEASE_EARLIER   40026
#define IDM_RELEASE_LATER     40027
#define IDM_PLAY_SYLLABLE     40028
#define IDM_RETAKE            40029
#define IDM_UNDO              40030
#define IDM_REDO              40031
#define IDM_END_RETAKE        40032

// Accelerator tables: the keys that always work, and those of the review.
#define IDR_KEYS        200
#define IDR_REVIEW_KEYS 201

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
