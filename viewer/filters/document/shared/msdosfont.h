// The DOS font-name table of the Microsoft DOS word processors: the 64 font numbers of Word for
// DOS (and of Write and Word 6 files that do not carry a table of their own) with the family and
// name each stands for. The Word for DOS and the Works filters announce it as their font table.
#pragma once

#include <w16/types.h>

#define MSDOSFONT_COUNT 64

// One font number: its family and pitch word (the SOFAMILY_ codes) and its name, empty for the
// numbers that name no font.
typedef struct tagMSDOSFONT {
    WORD family;
    const char* name;
} MSDOSFONT;

// clang-format off
inline constexpr MSDOSFONT MSDOSFONTS[MSDOSFONT_COUNT] = {
    {4, "courier"},     {4, "courier"},   {4, "elite"},         {4, "prestige"},
    {4, "gothic"},      {4, "gothic ps"}, {4, "cubic"},         {4, "lineprinter"},
    {3, "helvetica"},   {4, "avantegarde"}, {4, "spartan"},     {4, "metro"},
    {4, "presentation"}, {4, "apl"},      {4, "ocr a"},         {4, "ocr b"},
    {2, "bold ps"},     {2, "modern ps"}, {2, "madaleine"},     {2, "zapf humanist"},
    {2, "clasic"},      {2, ""},          {2, ""},              {2, ""},
    {2, "roman"},       {2, "century"},   {2, "palatino"},      {2, "souvenir"},
    {2, "garamond"},    {2, "caledonia"}, {2, "bodini"},        {2, "university"},
    {5, "script"},      {5, "script ps"}, {5, ""},              {5, ""},
    {5, "commercial script"}, {5, "park avenue"}, {5, "coronet"}, {5, "script"},
    {1, "greek"},       {1, "kana"},      {1, "hebrew"},        {1, ""},
    {1, "russian"},     {1, ""},          {1, ""},              {1, ""},
    {6, "narrator"},    {6, "emphasis"},  {6, "zapf chancery"}, {6, ""},
    {6, "old english"}, {6, ""},          {6, ""},              {6, "cooper black"},
    {7, "symbol"},      {7, "linedraw"},  {7, "math7"},         {7, "math8"},
    {7, "bar3of9"},     {7, "ean"},       {7, "pcline"},        {7, ""},
};
// clang-format on
