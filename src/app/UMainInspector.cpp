// The main window's style inspector and favourite colours: creating the inspector, its menu commands and script object, the favourite-colour window's commands and geometry.
#include "app/UMain.h"
#include "css/Tstyleinspector.h"
#include "script/Tkvsscript.h"
#include "stores/Ufavoritecolor.h"

namespace {

constexpr const char* kIni = "Kelvadore.ini";

}  // namespace

void TMain::CreateStyleInspector()
{
    StyleInspectorTitlePanel->OnClick = [this](TObject* s) { StyleInspectorTitlePanelClick(s); };
    Inspector = new TStyleInspector(this, InspectorPanel, Memo);
    // A definition set chosen from the title's menu takes effect at once, on the rule at the caret.
    ReloadInspector = [this] {
        if (!Inspector) return;
        Inspector->Reload();
        Inspector->ReflectCaret(0);
    };
    Item("OptionStyleInspector")->OnClick = [this](TObject* s) { OptionStyleInspectorClick(s); };
    Item("ShowFavoriteColor")->OnClick = [this](TObject* s) { ShowFavoriteColorClick(s); };
    Item("AddColorToFavoriteColor")->OnClick = [this](TObject* s) { AddColorToFavoriteColorClick(s); };
    if (!Script) return;
    // The script menus' colour lists show the current colour file with the window's swatches.
    Script->Services.FavoriteColors = [](std::vector<AnsiString>& Entries, int Max) -> TImageList* {
        TStringList list;
        LoadColorList(&list, CurrentColorFile(), Max, true);
        Entries.clear();
        for (int i = 0; i < list.Count(); ++i) Entries.push_back(list.Get(i));
        TFavoriteColor* favorites = FavoriteColors();
        return favorites ? favorites->Swatches.get() : nullptr;
    };
    Script->Services.ColorDrawStyle = [] {
        TFavoriteColor* favorites = FavoriteColors();
        return favorites ? favorites->DrawStyle : 0;
    };
    Script->RegisterHostObject("StyleInspector", [this](TComponent*, const AnsiString& Method,
                                                        const std::vector<AnsiString>&, AnsiString&) {
        // Every method takes any number of arguments and needs none; the method is known first.
        if (Method != "Show" && Method != "SetFocus" && Method != "ClearAllAttr" && Method != "ClearSelAttr")
            return TKvsScript::hrNoMethod;
        if (!Inspector) return TKvsScript::hrDone;
        if (Method == "Show") ShowExpansionPage(0);
        else if (Method == "SetFocus") {
            if (Inspector->Grid->CanFocus()) Inspector->Grid->SetFocus();
        } else if (Method == "ClearAllAttr") Inspector->ClearAllProperties();
        else Inspector->ClearProperty(Inspector->CurrentName());
        return TKvsScript::hrDone;
    });
}

void TMain::OptionStyleInspectorClick(TObject*)
{
    if (Inspector) Inspector->ShowOptions(this);
}

void TMain::StyleInspectorTitlePanelClick(TObject*)
{
    const TPoint p = StyleInspectorTitlePanel->ClientToScreen(TPoint{1, StyleInspectorTitlePanel->Height() + 1});
    InspectorFileMenu->Popup(p.x, p.y);
}

void TMain::ShowFavoriteColorClick(TObject*)
{
    if (!FavoriteColorForm) return;
    if (FavoriteColorForm->Visible()) FavoriteColorForm->Close();
    else FavoriteColorForm->Show();
}

void TMain::AddColorToFavoriteColorClick(TObject*)
{
    // The colour sensor's selected row names the colour.
    TListItem* row = SelectedFinding();
    if (row && FavoriteColors()) FavoriteColors()->AddColorCode(row->Caption());
}

void TMain::WriteFavoriteColorGeometry()
{
    if (!FavoriteColorForm) return;
    WriteIniInteger(kIni, "FavoriteColor", "Top", FavoriteColorForm->Top());
    WriteIniInteger(kIni, "FavoriteColor", "Left", FavoriteColorForm->Left());
    WriteIniInteger(kIni, "FavoriteColor", "Width", FavoriteColorForm->Width());
    WriteIniInteger(kIni, "FavoriteColor", "Height", FavoriteColorForm->Height());
    WriteIniInteger(kIni, "FavoriteColor", "Visible", FavoriteColorForm->Visible() ? 1 : 0);
}
