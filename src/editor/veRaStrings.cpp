// TPointerStringList: pointer lists kept parallel to a string list's lines.
#include "editor/veRaStrings.h"

// Add goes through Insert at the current count, so each pointer list gains a null entry in step
// with the new line.
int TPointerStringList::Add(const AnsiString& S)
{
    const int i = GetCount();
    Insert(i, S);
    return i;
}

void TPointerStringList::Insert(int Index, const AnsiString& S)
{
    FData.Insert(Index, nullptr);
    FItem.Insert(Index, nullptr);
    FItem2.Insert(Index, nullptr);
    TStringList::Insert(Index, S);
}

// Removes the same index from all three pointer lists, so they stay aligned with the lines.
void TPointerStringList::Delete(int Index)
{
    FData.Delete(Index);
    FItem.Delete(Index);
    FItem2.Delete(Index);
    TStringList::Delete(Index);
}

void TPointerStringList::Clear()
{
    FData.Clear();
    FItem.Clear();
    FItem2.Clear();
    TStringList::Clear();
}
