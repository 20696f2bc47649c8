// Common dialogs of the class library that tests can answer: folder choice and the file-open dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/System.h"

// Lets the user choose a folder, starting at Initial (may be empty); true with the folder in
// Directory, false when cancelled. Tests replace SelectDirectoryHandler to answer it.
bool SelectDirectory(const AnsiString& Caption, const AnsiString& Initial, AnsiString& Directory);
extern std::function<bool(const AnsiString& Caption, const AnsiString& Initial, AnsiString& Directory)>
    SelectDirectoryHandler;

// The file-open dialog. Filter pairs descriptions and masks with "|" ("HTML|*.htm;*.html|All|*.*").
// Execute shows it modally and answers whether a file was chosen (then in FileName); tests
// replace OpenDialogHandler to answer it.
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}
    AnsiString Title() const { return FTitle; }
    void SetTitle(const AnsiString& Value) { FTitle = Value; }
    AnsiString Filter() const { return FFilter; }
    void SetFilter(const AnsiString& Value) { FFilter = Value; }
    // The pair of Filter chosen when the dialog opens, 1 for the first.
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int Value) { FFilterIndex = Value; }
    AnsiString InitialDir() const { return FInitialDir; }
    void SetInitialDir(const AnsiString& Value) { FInitialDir = Value; }
    AnsiString FileName() const { return FFileName; }
    void SetFileName(const AnsiString& Value) { FFileName = Value; }
    bool Execute();
    AnsiString ClassName() const override { return "TOpenDialog"; }

private:
    AnsiString FTitle, FFilter, FInitialDir, FFileName;
    int FFilterIndex = 1;
};
extern std::function<bool(TOpenDialog* Dialog)> OpenDialogHandler;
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

// The system's colour dialog: Execute shows it modally starting from Color (0x00BBGGRR) and
// answers whether a colour was chosen (then in Color); tests replace ColorDialogHandler.
class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    // The dialog opens with its full colour choice (the only way it opens here).
    bool FullOpen = true;
    bool Execute();
    AnsiString ClassName() const override { return "TColorDialog"; }

private:
    TColor FColor = 0;
};
extern std::function<bool(TColorDialog* Dialog)> ColorDialogHandler;

// For tests of the real dialogs, which run their own modal loop: Action runs from that loop once
// a file or colour dialog of the platform shows (polled for at most TimeoutMs); it must close it.
void WhenPlatformDialogShows(std::function<void()> Action, int TimeoutMs = 5000);
// The detail list of the file dialog showing now: its headings and its rows' texts, and for each
// column whether it is as wide as its widest text needs. False when no file dialog shows.
struct TShownFileList {
    std::vector<AnsiString> Headings;
    std::vector<std::vector<AnsiString>> Rows;
    std::vector<bool> ColumnsFit;
};
bool ShownFileList(TShownFileList& List);
// Closes the platform dialog showing now as its Cancel button does.
void CancelPlatformDialog();
class TForm;
// The title the window system is given for a shown form, in UTF-8: given none, it would show the
// program's name.
std::string WindowSystemTitleUtf8(const TForm* Form);
