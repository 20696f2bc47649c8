// The file selector settings dialog: common options, the current folder's own settings and the five style sets of the list.
#pragma once

#include "app/UMain.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"
#include "vcl/Tabs.h"
#include "settings/SettingsOptionForm.h"

// A settings form built on TSettingsOptionForm; each control is a public pointer that stays null
// until assigned, and each handler takes the event signature of the control it serves.
class TFileSelectorOptionForm : public TSettingsOptionForm {
public:
    explicit TFileSelectorOptionForm(TComponent* AOwner);
    ~TFileSelectorOptionForm() override;

    TTabSheet *UniquePage = nullptr, *CommonPage = nullptr, *ColorPage = nullptr, *TabSheet1 = nullptr;
    // 固有設定
    TPanel* CurrentDirPanel = nullptr;
    // Per-folder options; of these three check boxes only UseUniqueVisibleExt has a click handler
    // of its own, UseUniqueVisibleExtClick.
    TCheckBox *IsExceptionDir = nullptr, *IgnoreTemplate = nullptr, *UseUniqueVisibleExt = nullptr;
    TEdit* UniqueVisibleExt = nullptr;
    // Has a draw-item handler, IndexFileListBoxDrawItem, which receives each item's index, the
    // rectangle to paint into and the item's draw state.
    TComboBox* IndexFileListBox = nullptr;
    // 共通設定
    TEdit *DefaultVisibleExt = nullptr, *BackupExt = nullptr;
    // Colour swatches for the list's base colours and the navigator; each of the three has its own
    // click handler declared below.
    TPanel *BaseFontColor = nullptr, *BaseBackColor = nullptr, *NavigatorColor = nullptr;
    TImage* BaseClrExchange = nullptr;
    TCheckBox *ShowHiddenFile = nullptr, *ShowFolder = nullptr, *ShowReadOnly = nullptr, *ShowSystemFile = nullptr,
              *ShowBackupFile = nullptr;
    // 動作設定
    TRadioGroup *DrawStyle = nullptr, *SortStyle = nullptr;
    TCheckBox *ShowStatusIcon = nullptr, *ShowFileIcon = nullptr, *AutoSetIndexFile = nullptr;
    // デザイン
    TPanel* TitlePanel = nullptr;
    // Tabs that choose which style set the design controls below show; a change of tab reaches
    // ColorTabSetClick.
    TTabSet* ColorTabSet = nullptr;
    TCheckBox* UseColorOption = nullptr;
    TPanel* ColorOptionGroup = nullptr;
    TLabel *LFontColor = nullptr, *LBackColor = nullptr;
    // The style set's colour swatches plus PreBFC and PreBBC; all four have click handlers, while
    // the labels LFontColor and LBackColor have none.
    TPanel *FontColor = nullptr, *BackColor = nullptr, *PreBFC = nullptr, *PreBBC = nullptr;
    TCheckBox *IsBold = nullptr, *IsItalic = nullptr, *IsUnderline = nullptr;
    TImage* Exchange = nullptr;
    TGroupBox* CustomGroup = nullptr;
    TLabel *Cext = nullptr, *Cword = nullptr, *Ckind = nullptr;
    TEdit *CustomExt = nullptr, *CustomWord = nullptr;
    TComboBox* CustomFileKind = nullptr;

    TButton* Button1 = nullptr;      // OK
    TButton* Button2 = nullptr;      // キャンセル
    TButton* ApplyOption = nullptr;  // 適用(&A)

    bool Updating = false;

    // Overrides of the base form's show and apply hooks, so the base form's own calls reach these.
    void FormShow(TObject* Sender) override;
    void ApplyClick(TObject* Sender) override;
    void UseUniqueVisibleExtClick(TObject* Sender);
    void IndexFileListBoxDrawItem(TComboBox* Control, int Index, const TRect& Rect, TOwnerDrawState State);
    void BaseClrExchangeClick(TObject* Sender);
    void BaseFontColorClick(TObject* Sender);
    void BaseBackColorClick(TObject* Sender);
    void NavigatorColorClick(TObject* Sender);
    void UseColorOptionClick(TObject* Sender);
    void ExchangeClick(TObject* Sender);
    void IsBoldClick(TObject* Sender);
    void FontColorClick(TObject* Sender);
    void BackColorClick(TObject* Sender);
    void PreBFCClick(TObject* Sender);
    void PreBBCClick(TObject* Sender);
    void CustomExtChange(TObject* Sender);
    void CustomWordChange(TObject* Sender);
    void CustomFileKindChange(TObject* Sender);
    void ColorTabSetClick(TObject* Sender);

    // Both take a style-set index and return nothing; unlike EnableStyleControls they are public.
    void ShowStyleSet(int Index);
    void StoreStyleSet(int Index);

    // The drawing record the dialog edits.
    static TMain::TFileSelectorDrawingInfo& WorkingInfo();

    // Overrides the base ClassName with this class's name as a fixed string.
    AnsiString ClassName() const override { return "TFileSelectorOptionForm"; }

private:
    void EnableStyleControls(bool On);
    AnsiString FFolder;  // the per-folder section: the folder listed when the dialog showed
};

// One global pointer shared by every file that includes this header; declared extern here, so the
// object itself is defined in exactly one source file.
extern TFileSelectorOptionForm* FileSelectorOptionForm;
// Creates the dialog with the main window as owner, shows it modally and deletes it.
void ShowFileSelectorOption(TMain* Owner);
