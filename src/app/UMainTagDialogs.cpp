// The Make-menu commands that insert what a tag dialog, a builder or a value dialog makes. Their
// dialogs come with the tag dialogs, the builders and the value dialogs; until one exists, its
// command does nothing and its menu item is disabled.
#include <set>

#include "app/UMain.h"

bool TMain::MakeDialogPending(const AnsiString& ItemName)
{
    // Every command of this file whose dialog is still missing.
    static const std::set<AnsiString> pending = {
        "BuildStyle", "TagDivCss", "TagSpanCss", "BuildScriptRoleOver", "BuildScriptOpenWindow",
        "BuildScriptStatusMsg", "TagFrameset", "TagFrame", "TagIframe", "BuildFrame", "BuildDocument", "TagBody",
        "TagDoctype", "TagMetaInfo", "TagMetaChar", "TagAutoReload", "TagBase", "TagBasefont", "TagLink", "SetFont",
        "SetHeading", "BuildGradationStr", "TagRuby", "TagHr", "TagA", "TagImg", "BuildMap",
        "TagArea", "TagApplet", "BuildTable", "TagTable", "TagTr", "TagTd", "TagTh", "TagForm", "TagInputText",
        "TagTextarea", "TagInputPassword", "TagInputCheckbox", "TagInputRadio", "TagSelect",
        "TagSelectMultiple", "TagOption", "TagInputHidden", "TagButton", "TagInputImage", "TagInputButton",
        "TagInputSubmit", "TagInputReset",
    };
    return pending.count(ItemName) != 0;
}

void TMain::BuildStyleClick(TObject*) {}
void TMain::TagDivCssClick(TObject*) {}
void TMain::TagSpanCssClick(TObject*) {}
void TMain::BuildScriptRoleOverClick(TObject*) {}
void TMain::BuildScriptOpenWindowClick(TObject*) {}
void TMain::BuildScriptStatusMsgClick(TObject*) {}
void TMain::TagFramesetClick(TObject*) {}
void TMain::TagFrameClick(TObject*) {}
void TMain::TagIframeClick(TObject*) {}
void TMain::BuildFrameClick(TObject*) {}
void TMain::BuildDocumentClick(TObject*) {}
void TMain::TagBodyClick(TObject*) {}
void TMain::TagDoctypeClick(TObject*) {}
void TMain::TagMetaInfoClick(TObject*) {}
void TMain::TagMetaCharClick(TObject*) {}
void TMain::TagAutoReloadClick(TObject*) {}
void TMain::TagBaseClick(TObject*) {}
void TMain::TagBasefontClick(TObject*) {}
void TMain::TagLinkClick(TObject*) {}
void TMain::SetFontClick(TObject*) {}
void TMain::SetHeadingClick(TObject*) {}
void TMain::BuildGradationStrClick(TObject*) {}
void TMain::TagRubyClick(TObject*) {}
void TMain::TagHrClick(TObject*) {}
void TMain::TagAClick(TObject*) {}
void TMain::TagImgClick(TObject*) {}
void TMain::BuildMapClick(TObject*) {}
void TMain::TagAreaClick(TObject*) {}
void TMain::TagAppletClick(TObject*) {}
void TMain::BuildTableClick(TObject*) {}
void TMain::TagTableClick(TObject*) {}
void TMain::TagTrClick(TObject*) {}
void TMain::TagTdClick(TObject*) {}
void TMain::TagThClick(TObject*) {}
void TMain::TagFormClick(TObject*) {}
void TMain::TagInputTextClick(TObject*) {}
void TMain::TagTextareaClick(TObject*) {}
void TMain::TagInputPasswordClick(TObject*) {}
void TMain::TagInputCheckboxClick(TObject*) {}
void TMain::TagInputRadioClick(TObject*) {}
void TMain::TagSelectClick(TObject*) {}
void TMain::TagSelectMultipleClick(TObject*) {}
void TMain::TagOptionClick(TObject*) {}
void TMain::TagInputHiddenClick(TObject*) {}
void TMain::TagButtonClick(TObject*) {}
void TMain::TagInputImageClick(TObject*) {}
void TMain::TagInputButtonClick(TObject*) {}
void TMain::TagInputSubmitClick(TObject*) {}
void TMain::TagInputResetClick(TObject*) {}
