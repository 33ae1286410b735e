// The text-section codes the executable report sends beside the shell's special characters and
// break kinds: character attributes and tab-stop kinds, kept together so that they move to the
// shared text record family in one step.
#pragma once

// Character attributes of _SOPUTCHARATTR.
#define EXEATTR_BOLD 2
#define EXEATTR_ITALIC 3
#define EXEATTR_UNDERLINE 4
#define EXEATTR_DOUBLEUNDERLINE 5

// Kinds of a tab stop.
#define EXETAB_LEFT 1
#define EXETAB_RIGHT 2
// The bytes of one tab-stop record: word kind, word decimal character, word leader, dword
// position in twips.
#define EXETAB_RECORDSIZE 10

// Character heights of the title, the subtitle and the body, in half points.
#define EXEHEIGHT_TITLE 28
#define EXEHEIGHT_SUBTITLE 24
#define EXEHEIGHT_BODY 20
