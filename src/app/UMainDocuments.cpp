// The main window's links to the document manager used by its shell, print and save commands.
#include "app/UMain.h"
#include "editor/VEditor.h"

AnsiString TMain::CurrentFolder() const { return FCurrentFolder; }

AnsiString TMain::HelpFolder() const { return ProgramFolder(); }

void TMain::SaveActiveDocument()
{
}

AnsiString TMain::TabPathAt(int Index) const { return Index == 0 ? ActivePath() : AnsiString(); }

int TMain::FileTabMenuIndex() const { return 0; }

bool TMain::UnsavedText(const AnsiString& Path, AnsiString& Text)
{
    if (Path != ActivePath() || !Memo->Modified()) return false;
    Text = Memo->Lines()->Text();
    return true;
}
