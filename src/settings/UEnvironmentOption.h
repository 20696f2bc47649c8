// The general settings dialog: the option tree, the pages of single settings and the four registered lists (mail addresses, help files, browsers, special characters).
#pragma once

#include <memory>

#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"

class TMemo;

// Modal, owned by the main window, which deletes it after it closes. It reads Kelvadore.ini
// when it shows and writes every key on Apply; nothing reaches the file before that but the
// page shown ([ENVIRONMENT] PageIndex), written whichever way the dialog closes.
class TEnvironmentOptionForm : public TForm {
public:
    explicit TEnvironmentOptionForm(TComponent* AOwner);
    ~TEnvironmentOptionForm() override;

    // The pages in their order numbers, as [ENVIRONMENT] PageIndex keeps them.
    enum TPage {
        pgSave, pgScript, pgSmartEdit, pgKeyAssist, pgHtmlInsert, pgHelpList, pgBrowserList, pgBrowsing,
        pgStyleSheet, pgMailList, pgHistories, pgClassFinder, pgFolders, pgPictureBrowser, pgSpecialWords,
        pgStartup, pgUpdateCheck, pgTableFormat, pgBackup, pgCount
    };

    // Frame
    TTreeView* OptionTree = nullptr;
    TPageControl* OptionPages = nullptr;
    TButton* Button1 = nullptr;  // OK
    TButton* Button2 = nullptr;  // Cancel
    TButton* Apply = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    // The pages' title bars, by order number.
    TLabel* PageTitles[pgCount] = {};

    // Single settings
    TGroupBox* DefaultExt = nullptr;
    TComboBox* DefaultSaveExt = nullptr;
    TCheckBox* TrimWhenSave = nullptr;
    TCheckBox* RestoreTabs = nullptr;
    TCheckBox* RestoreLastTab = nullptr;
    TCheckBox* ShowSplash = nullptr;
    TEdit* SplashImage = nullptr;
    TButton* GetSplash = nullptr;
    TRadioGroup* BackUp = nullptr;
    TCheckBox* AutoBackup = nullptr;
    TEdit* SusiePath = nullptr;
    TButton* SpeedButton1 = nullptr;
    TComboBox* ScriptFileName = nullptr;
    TRadioGroup* FColorViewStyle = nullptr;
    TCheckBox* MenuInitFull = nullptr;
    TCheckBox* ResetErrorLog = nullptr;
    TCheckBox* IgnoreVagueErr = nullptr;
    TCheckBox* AssistBringsToTop = nullptr;
    TCheckBox* BootScriptAssist = nullptr;
    TEdit* ServerName = nullptr;
    TEdit* StoreName = nullptr;
    TCheckBox* VersionCheck = nullptr;
    TCheckBox* GenRelPathWithMark = nullptr;
    TCheckBox* DivCentering = nullptr;
    TCheckBox* CloseP = nullptr;
    TCheckBox* ReturnWithBR = nullptr;
    TCheckBox* CloseLI = nullptr;
    TCheckBox* ColorCodeStyle = nullptr;
    TCheckBox* UseColorName = nullptr;
    TCheckBox* textJavaScript = nullptr;
    TComboBox* TagFormat = nullptr;
    TRadioGroup* TableSourceType = nullptr;
    TRadioGroup* ColorCodeLogMax = nullptr;
    TRadioGroup* InsertTagLogMax = nullptr;
    TRadioGroup* CssModifyStyle = nullptr;
    TCheckBox* IndentAttr = nullptr;
    TRadioGroup* IndentType = nullptr;
    TCheckBox* EmptySelector = nullptr;
    TCheckBox* OneLine = nullptr;
    TRadioGroup* ClassTreeViewMode = nullptr;
    TCheckBox* AutoRecheck = nullptr;
    TCheckBox* WClickJump = nullptr;
    TCheckBox* PreviewWrap = nullptr;
    TCheckBox* UseSmartEdit = nullptr;
    TCheckBox* AutoShow = nullptr;
    TCheckBox* SelectOne = nullptr;
    TCheckBox* SelectAttr = nullptr;
    TCheckBox* CloseTag = nullptr;
    TCheckBox* UseKeyAssist = nullptr;
    TLabel* MatchCountLabel = nullptr;
    TEdit* MatchCount = nullptr;
    TMemo* AssistList = nullptr;
    TCheckBox* SingleClick = nullptr;
    TRadioGroup* BrowseStyle = nullptr;

    // Registered lists
    TListView* MailList = nullptr;
    TToolButton* NewMail = nullptr;
    TToolButton* DeleteMail = nullptr;
    TToolButton* ModifyMail = nullptr;
    TToolButton* UpItem3 = nullptr;
    TToolButton* DownItem3 = nullptr;
    TListView* HelpList = nullptr;
    TToolButton* NewHelpFile = nullptr;
    TToolButton* DeleteHelpFile = nullptr;
    TToolButton* EditHelpFile = nullptr;
    TToolButton* UpItem = nullptr;
    TToolButton* DownItem = nullptr;
    TListView* BrowserList = nullptr;
    TToolButton* NewBrowserFile = nullptr;
    TToolButton* DeleteBrowserFile = nullptr;
    TToolButton* EditBrowserFile = nullptr;
    TToolButton* DefaultBrowser = nullptr;
    TToolButton* UpItem2 = nullptr;
    TToolButton* DownItem2 = nullptr;
    TListView* SpecialwordList = nullptr;
    TToolButton* AddWord = nullptr;
    TToolButton* DeleteWord = nullptr;
    TToolButton* ModifyWord = nullptr;
    TToolButton* UpItem4 = nullptr;
    TToolButton* DownItem4 = nullptr;
    // The shell icons of the help files and of the browsers: row i shows icon i.
    TImageList* HelpImages = nullptr;
    TImageList* BrowserImages = nullptr;

    // Frame handlers
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void OptionTreeChange(TObject* Sender, TTreeNode* Node);
    void ApplyClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    // Enabling rules
    void BootScriptAssistClick(TObject* Sender);
    void AssistBringsToTopClick(TObject* Sender);
    void RestoreTabsClick(TObject* Sender);
    void ShowSplashClick(TObject* Sender);
    void UseSmartEditClick(TObject* Sender);
    void UseKeyAssistClick(TObject* Sender);
    void CssModifyStyleClick(TObject* Sender);
    void IndentAttrClick(TObject* Sender);
    void GetSplashClick(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void TagFormatDrawItem(TComboBox* Control, int Index, const TRect& Rect, TOwnerDrawState State);

    // List handlers
    void NewMailClick(TObject* Sender);
    void DeleteMailClick(TObject* Sender);
    void ModifyMailClick(TObject* Sender);
    void UpItem3Click(TObject* Sender);
    void DownItem3Click(TObject* Sender);
    void MailListChange(TObject* Sender);
    void NewHelpFileClick(TObject* Sender);
    void DeleteHelpFileClick(TObject* Sender);
    void EditHelpFileClick(TObject* Sender);
    void UpItemClick(TObject* Sender);
    void DownItemClick(TObject* Sender);
    void HelpListChange(TObject* Sender);
    void NewBrowserFileClick(TObject* Sender);
    void DeleteBrowserFileClick(TObject* Sender);
    void EditBrowserFileClick(TObject* Sender);
    void DefaultBrowserClick(TObject* Sender);
    void BrowserListDblClick(TObject* Sender);
    void UpItem2Click(TObject* Sender);
    void DownItem2Click(TObject* Sender);
    void BrowserListChange(TObject* Sender);
    void AddWordClick(TObject* Sender);
    void DeleteWordClick(TObject* Sender);
    void ModifyWordClick(TObject* Sender);
    void UpItem4Click(TObject* Sender);
    void DownItem4Click(TObject* Sender);
    void SpecialwordListChange(TObject* Sender);

    // The page shown, by order number.
    int PageIndex() const { return OptionPages->ActivePageIndex(); }
    AnsiString ClassName() const override { return "TEnvironmentOptionForm"; }

private:
    void BuildFrame();
    void BuildPages();
    void BuildListPages();
    TTabSheet* Page(TPage Number) const { return OptionPages->Pages(Number); }
    void ShowPage(int Number);
    void ReadSettings();
    void WriteSettings();
    // The four registered lists: filled from and written to their sections.
    void LoadLists();
    void SaveLists();
    // The help or browser list's icons from the files the rows name; rows whose file is gone
    // are announced and dropped.
    void RefreshIcons(TListView* List, TImageList* Images);
    // One row up or down, every column and the browser mark with it; it stays selected.
    void MoveRow(TListView* List, int Delta);
    // Enables a list page's buttons for its selected row.
    void ListButtons(TListView* List, TToolButton* Delete, TToolButton* Modify, TToolButton* Up, TToolButton* Down,
                     TToolButton* Default = nullptr);
    // The file chosen for a help (Filter 1) or browser (Filter 2) row, starting in Folder; empty
    // when cancelled or refused.
    AnsiString ChooseFile(int Filter, const AnsiString& Folder);
    // Puts Path into Row (a new row when null) of the help or browser list; false when refused.
    bool SetFileRow(TListView* List, TListItem* Row, const AnsiString& Path);
    // A file chosen with the open dialog's filter Filter becomes a new row, or (Change) the
    // selected row's file; the list's icons are made again.
    void ChooseFileRow(TListView* List, TImageList* Images, int Filter, bool Change);
    // Whether a name or path may go into a help or browser entry (no comma); says why not.
    bool AcceptsListText(const AnsiString& Text) const;
    void ListEdited(TObject* Sender, TListItem* Item, AnsiString& S);
    // The special-character entry dialog for Row (a new row when null).
    void EditSpecialWord(TListItem* Row);
    AnsiString StoredScriptName() const;
};

extern TEnvironmentOptionForm* EnvironmentOptionForm;
