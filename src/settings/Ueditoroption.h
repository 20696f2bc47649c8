// The editor settings dialog: caret, font, left bar, ruler, marks, spacing, word wrap and the editor colour profile with its reserved words.
#pragma once

#include "app/UMain.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "settings/SettingsOptionForm.h"

// Settings dialog built on TSettingsOptionForm; every control pointer below starts as nullptr, and
// nothing in this header creates them.
class TEditorOptionForm : public TSettingsOptionForm {
public:
    // Explicit, so a TComponent pointer never converts to this form implicitly; AOwner is the VCL
    // owner passed to the base form.
    explicit TEditorOptionForm(TComponent* AOwner);
    // Overrides the base destructor, so deleting the form through a TSettingsOptionForm pointer
    // runs this one too.
    ~TEditorOptionForm() override;

    // One tab sheet per settings page; the controls below are grouped under comments that name
    // their page.
    TTabSheet *VisualPage = nullptr, *ActionPage = nullptr, *EditPage = nullptr, *LeadingPage = nullptr,
              *ColorPage = nullptr, *ReservedWordPage = nullptr;
    // 表示設定
    TComboBox* FontList = nullptr;
    TComboBox* SizeList = nullptr;
    // Offers a fixed set of tab widths; a stored width that matches none of its items is kept in
    // FStoredTabSpaceCount instead of being lost.
    TRadioGroup* TabSize = nullptr;
    TCheckBox *ShowLeftbar = nullptr, *LineNumberMode = nullptr, *LineZeroLead = nullptr, *LineFlatView = nullptr;
    TCheckBox *ShowReturn = nullptr, *ShowEof = nullptr, *ShowUnderline = nullptr, *ShowDBSpace = nullptr,
              *ShowSpace = nullptr, *ShowTab = nullptr;
    TCheckBox *ShowRuler = nullptr, *RulerFlatView = nullptr;
    // Margins are typed as free text in edits, so any number in them is text until it is read.
    TEdit *LineMargin = nullptr, *CharMargin = nullptr;
    // 動作設定
    TCheckBox* ClickableLink = nullptr;
    TEdit* UndoListMax = nullptr;
    // Tag and selection behaviour switches, each a plain check box with no click handler declared
    // here.
    TCheckBox *JumpTag = nullptr, *LockScroll = nullptr, *SmartTagSelect = nullptr, *SmartCssSelect = nullptr,
              *ProperySelectTag = nullptr;
    // 編集設定
    TRadioGroup *CursorStyle = nullptr, *SelectionMode = nullptr;
    // FreeRow, FreeCaret and AutoIndent have their own click handlers below; the other boxes here
    // have none.
    TCheckBox *FreeRow = nullptr, *KeepCaret = nullptr, *FreeCaret = nullptr, *InTab = nullptr, *SoftTab = nullptr,
              *AutoIndent = nullptr, *PrevSpaceIndent = nullptr, *BackSpaceUnindent = nullptr, *TabIndent = nullptr;
    // ワードラップ
    TCheckBox *AutoWrap = nullptr, *LimitedWrap = nullptr, *WordBreak = nullptr, *FollowRetMark = nullptr,
              *Leading = nullptr, *FollowPunctuation = nullptr;
    // Each edit has a label of the same prefix on the next line, so both come as a pair.
    TEdit *WrapWordCount = nullptr, *FollowStr = nullptr, *LeadStr = nullptr, *PunctuationStr = nullptr;
    TLabel *WrapWordCountLabel = nullptr, *FollowStrLabel = nullptr, *LeadStrLabel = nullptr,
           *PunctuationStrLabel = nullptr;
    // カラー設定
    TToolButton *OpenProfileBtn = nullptr, *CreateNewProfileBtn = nullptr, *SaveProfileBtn = nullptr,
                *SaveProfileAs = nullptr;
    TLabel* ProfileName = nullptr;
    TListBox* ColorList = nullptr;
    TPanel* TitlePanel = nullptr;
    // Colour swatch panels; FontColor has its own click handler, while the back colour is picked
    // through BackColorPrev.
    TPanel *FontColor = nullptr, *BackColor = nullptr;
    TImage *FontColorPrev = nullptr, *BackColorPrev = nullptr, *Exchange = nullptr;
    TLabel* BackLabel = nullptr;
    // The three style boxes share IsItalicClick, the only style handler declared.
    TCheckBox *IsItalic = nullptr, *IsBold = nullptr, *IsUnderline = nullptr;
    TCheckBox *FontTransparent = nullptr, *BackTransparent = nullptr;
    // 予約語
    TListView* ReserveWordList = nullptr;
    TPopupMenu* ReserveWordMenu = nullptr;
    TMenuItem *N1 = nullptr, *ModifyReserveWord = nullptr, *DeleteReserveWord = nullptr, *LoadTextFile = nullptr;

    TButton* Button1 = nullptr;  // &OK
    TButton* Button4 = nullptr;  // キャンセル
    TButton* Apply = nullptr;    // 適用(&A)

    bool Updating = false;
    bool ProfileModified = false;

    // Overrides of the base form's show and apply handlers.
    void FormShow(TObject* Sender) override;
    void ApplyClick(TObject* Sender) override;
    void ColorListClick(TObject* Sender);
    // Owner-draw handler: Index is the item, Rect its area and State its selection or focus flags.
    void ColorListDrawItem(TListBox* Control, int Index, const TRect& Rect, TOwnerDrawState State);
    void FontColorClick(TObject* Sender);
    void BackColorPrevClick(TObject* Sender);
    void ExchangeClick(TObject* Sender);
    void IsItalicClick(TObject* Sender);
    void BackTransparentClick(TObject* Sender);
    void FontTransparentClick(TObject* Sender);
    void OpenProfileBtnClick(TObject* Sender);
    void CreateNewProfileBtnClick(TObject* Sender);
    void SaveProfileBtnClick(TObject* Sender);
    void SaveProfileAsClick(TObject* Sender);
    void ReserveWordMenuPopup(TObject* Sender);
    void N1Click(TObject* Sender);
    void LoadTextFileClick(TObject* Sender);
    void ModifyReserveWordClick(TObject* Sender);
    void DeleteReserveWordClick(TObject* Sender);
    void ShowLeftbarClick(TObject* Sender);
    void ShowRulerClick(TObject* Sender);
    void FreeRowClick(TObject* Sender);
    void FreeCaretClick(TObject* Sender);
    void AutoIndentClick(TObject* Sender);
    void AutoWrapClick(TObject* Sender);
    void LimitedWrapClick(TObject* Sender);
    void LeadingClick(TObject* Sender);
    void FollowPunctuationClick(TObject* Sender);
    void UndoListMaxChange(TObject* Sender);

    // Mode 0 reads the profile Name of the program folder (or the file at Path when given);
    // mode 1 starts a new, nameless profile with the reader's defaults.
    void LoadProfile(const AnsiString& Name, int Mode, const AnsiString& Path = "");
    // Writes the working profile under Name.
    void SaveProfile(const AnsiString& Name);
    // Returns a bool.
    bool AskSaveProfile();
    void SetModified(bool Value);
    void ShowEntry();
    // These six accessors find an entry by its caption text, not by index, and the getters are
    // const, so reading never changes the profile.
    TColor GetEntryFontColor(const AnsiString& Caption) const;
    void SetEntryFontColor(const AnsiString& Caption, TColor Value);
    TColor GetEntryBackColor(const AnsiString& Caption) const;
    void SetEntryBackColor(const AnsiString& Caption, TColor Value);
    TFontStyles GetEntryStyle(const AnsiString& Caption) const;
    void SetEntryStyle(const AnsiString& Caption, TFontStyles Value);

    // The profile being edited; its name is empty until it is saved.
    static TMain::MemoProfileInfo& WorkingProfile();

    // Returns the literal class name, overriding the base class's ClassName.
    AnsiString ClassName() const override { return "TEditorOptionForm"; }

private:
    // Caption of the chosen entry, the key the entry accessors above take.
    AnsiString SelectedCaption() const;
    // Draws into Image, taking Panel only as a TControl.
    void DrawPreview(TImage* Image, TControl* Panel);
    // The tab size stored when the dialog showed: kept when it is none of the group's items.
    int FStoredTabSpaceCount = 4;
};

// A single form pointer, declared extern so that every file including this header shares it.
extern TEditorOptionForm* EditorOptionForm;
