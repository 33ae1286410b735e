// Rectangle and point geometry shared by USER and GDI: the Windows rectangle helpers, pure
// arithmetic on RECT (right and bottom edges are outside the rectangle).
#pragma once

#include "types.h"

W16EXPORT BOOL SetRect(LPRECT r, int left, int top, int right, int bottom);
W16EXPORT BOOL SetRectEmpty(LPRECT r);
W16EXPORT BOOL CopyRect(LPRECT dst, LPCRECT src);
W16EXPORT BOOL OffsetRect(LPRECT r, int dx, int dy);
W16EXPORT BOOL InflateRect(LPRECT r, int dx, int dy);
W16EXPORT BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b);
W16EXPORT BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b);
W16EXPORT BOOL SubtractRect(LPRECT dst, LPCRECT a, LPCRECT b);
W16EXPORT BOOL PtInRect(LPCRECT r, POINT pt);
W16EXPORT BOOL IsRectEmpty(LPCRECT r);
W16EXPORT BOOL EqualRect(LPCRECT a, LPCRECT b);
