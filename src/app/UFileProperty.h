// The file properties window: name, folder, kind, size, times, owner and permissions of one file or folder.
#pragma once

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// Shown without waiting; closes on Escape and deletes itself when closed.
class TFilePropertyForm : public TForm {
public:
    explicit TFilePropertyForm(TComponent* AOwner);

    TLabel* NameValue = nullptr;
    TLabel* FolderValue = nullptr;
    TLabel* KindValue = nullptr;
    TLabel* SizeValue = nullptr;
    TLabel* ModifiedValue = nullptr;
    TLabel* AccessedValue = nullptr;
    TLabel* OwnerValue = nullptr;
    TLabel* PermissionValue = nullptr;

    // Fills the window for Path; a path that does not exist says so.
    void ShowFile(const AnsiString& Path);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    AnsiString ClassName() const override { return "TFilePropertyForm"; }

    // "1,234,567 バイト" for any size a file can have.
    static AnsiString FormatBytes(int64_t Size);
    // "rwxr-x--- (750)".
    static AnsiString FormatMode(unsigned Mode);
};
