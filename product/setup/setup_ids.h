// Resource ids, control ids and private messages of SETUP.
#pragma once

// Dialogs.
#define DLG_INIT 300
#define DLG_OPTIONS 137
#define DLG_INSTALL 99

// Bitmaps: the billboards of the main window.
#define BMP_BILLBOARD_LATE 117
#define BMP_BILLBOARD_EARLY 118

// Controls of dialog 300.
#define IDC_INIT_TEXT 301
// Controls of dialog 137.
#define IDC_OPT_TITLE 1016
#define IDC_OPT_GROUP 1012
#define IDC_OPT_QUELVAR 1007
#define IDC_OPT_VIEWERS 1011
#define IDC_OPT_GATRIX 1010
#define IDC_OPT_CPL 1008
#define IDC_OPT_TRACKVANE 1009
#define IDC_OPT_DESCGROUP 1013
#define IDC_OPT_HELP 1017
// Controls of dialog 99.
#define IDC_TITLE 1020
#define IDC_STATUS 204
#define IDC_PATH 203
#define IDC_METER 210
#define IDC_ITEM_MAIN 201
#define IDC_ITEM_SECOND 202
#define IDC_ITEM_THIRD 207
#define IDC_UNUSED 103
#define IDC_SPECIAL_LIST 0x3000

// Private messages and commands.
#define SUM_BUILDLIST 1074 // WM_USER + 50
#define SUM_HOVER 1228     // WM_USER + 204
#define CMD_PAINTFRAMES 2024

// Strings.
#define IDS_CLASS 1
#define IDS_INSTALL_TO 2
#define IDS_TRACKVANE 6
#define IDS_GATRIX 7
#define IDS_CPL 8
#define IDS_TOOLS 9
#define IDS_QUELVAR 10
#define IDS_DESCRIPTION 11
#define IDS_OPTIONS_TITLE 12
#define IDS_VIEWERS 13
#define IDS_ERR_CLASS 14
#define IDS_ERR_WINDOW 15
#define IDS_NO_SPACE 16
#define IDS_DONE_GROUP 17
#define IDS_DONE_NO_GROUP 18
#define IDS_NOT_INSTALLED 19
#define IDS_NO_ITEMS 20
#define IDS_CREATE_DIR 21
#define IDS_COPYING 23
#define IDS_INSERT_DISK2 24
#define IDS_WAIT 25
#define IDS_NO_PAKORA 26
#define IDS_HELP_VIEWERS 28
#define IDS_HELP_OTHER 29
#define IDS_HELP_GATRIX 30
#define IDS_HELP_TRACKVANE 31
#define IDS_HELP_CPL 32
#define IDS_HELP_QUELVAR 33
#define IDS_BAD_PATH 34
#define IDS_NEED_WIN31 35
#define IDS_RESTART 36
#define IDS_DIR_ERROR 41
#define IDS_DIR_EXISTS 42
#define IDS_README 43
#define IDS_CANCEL_ASK 45
#define IDS_EXIT_WRITE 66
#define IDS_INST_QUELVAR 67
#define IDS_INST_GATRIX 68
#define IDS_INST_VIEWERS 70
#define IDS_INST_CPL 72
#define IDS_NO_MEMORY 74
#define IDS_SOUND_FIRST 1064 // 1064 to 1069
#define IDS_TITLE 1070
#define IDS_WINDOW_TITLE 1071
#define IDS_UPDATING_PM 1073
#define IDS_NO_WRITE 1074
#define IDS_UNZIP_ERROR 1075
#define IDS_GROUP 1077
#define IDS_ITEM_REMOVE 1079
#define IDS_ITEM_HELP 1080
#define IDS_ITEM_README 1081
#define IDS_ITEM_QUELVAR 1082
#define IDS_VER_FAILED 1083
#define IDS_SPECIAL_FIRST 3000 // 3000 to 3010: the archives handled apart
#define IDS_SPECIAL_COUNT 11
