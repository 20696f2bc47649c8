// The class library's standard mouse cursor ids and their conversions to and from identifiers.
#pragma once

#include <functional>

#include "vcl/System.h"

// A cursor id of the screen's cursor table: the standard cursors are 0 and below, a program
// registers its own under positive ids. The visual layer maps the ids to real cursors.
using TCursor = int;

constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSize = -22;  // an alias of crSizeAll, without an identifier of its own
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

using TGetStrProc = std::function<void(const AnsiString&)>;

// The identifier ("crIBeam") of a standard cursor; false for any other id.
bool CursorToIdent(TCursor Cursor, AnsiString& Ident);
// The standard cursor of an identifier, letter case ignored; false for an unknown one.
bool IdentToCursor(const AnsiString& Ident, TCursor& Cursor);
// The identifier, else the id as a decimal number.
AnsiString CursorToString(TCursor Cursor);
// An identifier (letter case ignored), else the text read as a number; raises EConvertError.
TCursor StringToCursor(const AnsiString& S);
// Calls Proc with every standard identifier, in the class library's order.
void GetCursorValues(const TGetStrProc& Proc);
