// Identifier table of the standard cursors.
#include "vcl/Cursors.h"

#include <iterator>

#include "vcl/SysUtils.h"

namespace {

// Pairs one cursor id with the identifier text that stored options and property lists use for it.
struct CursorIdent {
    TCursor Value;
    const char* Name;
};

// Stored cursor options and the property lists show exactly these names, in this order.
constexpr CursorIdent kCursors[] = {
    {crDefault, "crDefault"},     {crArrow, "crArrow"},         {crCross, "crCross"},
    {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},   {crSizeNS, "crSizeNS"},
    {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},       {crUpArrow, "crUpArrow"},
    {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},           {crNoDrop, "crNoDrop"},
    {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},       {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"},     {crNo, "crNo"},               {crAppStart, "crAppStart"},
    {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"},
    {crNone, "crNone"},
};

}  // namespace

// Searches kCursors in table order and takes the first entry with the same id; crSize shares -22
// with crSizeAll, so it comes back as "crSizeAll". On false, Ident keeps whatever it held.
bool CursorToIdent(TCursor Cursor, AnsiString& Ident)
{
    for (const auto& c : kCursors) {
        if (c.Value == Cursor) {
            Ident = c.Name;
            return true;
        }
    }
    return false;
}

bool IdentToCursor(const AnsiString& Ident, TCursor& Cursor)
{
    for (const auto& c : kCursors) {
        // AnsiSameText ignores letter case, so "CRIBEAM" finds crIBeam; the first match in table
        // order wins.
        if (AnsiSameText(Ident, c.Name)) {
            Cursor = c.Value;
            return true;
        }
    }
    return false;
}

AnsiString CursorToString(TCursor Cursor)
{
    AnsiString ident;
    // For example, crSize (-22) gives "crSizeAll", while a registered id such as 5 has no entry
    // and gives "5".
    return CursorToIdent(Cursor, ident) ? ident : IntToStr(Cursor);
}

TCursor StringToCursor(const AnsiString& S)
{
    TCursor cursor;
    // Text that is no identifier goes to StrToInt, whose conversion error reaches the caller.
    return IdentToCursor(S, cursor) ? cursor : StrToInt(S);
}

void GetCursorValues(const TGetStrProc& Proc)
{
    // crSize has no entry, so it is never offered.
    for (const auto& c : kCursors) Proc(c.Name);
}
