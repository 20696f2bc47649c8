// Common dialogs of the class library that tests can answer: folder choice.
#pragma once

#include <functional>

#include "vcl/Classes.h"

// Lets the user choose a folder, starting at Initial (may be empty); true with the folder in
// Directory, false when cancelled. Tests replace SelectDirectoryHandler to answer it.
bool SelectDirectory(const AnsiString& Caption, const AnsiString& Initial, AnsiString& Directory);
extern std::function<bool(const AnsiString& Caption, const AnsiString& Initial, AnsiString& Directory)>
    SelectDirectoryHandler;

// The save-file common dialog: Filter is "description|masks|description|masks...", FileName
// the proposed name (with or without folder) and, after Execute, the chosen full path.
class TSaveDialog : public TComponent {
public:
    explicit TSaveDialog(TComponent* AOwner) : TComponent(AOwner) {}
    // False when cancelled. Tests answer through SaveDialogHandler, which sets FileName.
    bool Execute();
    AnsiString Title;
    AnsiString Filter;
    AnsiString InitialDir;
    AnsiString FileName;
    AnsiString DefaultExt;
    AnsiString ClassName() const override { return "TSaveDialog"; }
};
extern std::function<bool(TSaveDialog* Dialog)> SaveDialogHandler;
