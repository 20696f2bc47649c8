// The favourite colours' commands that ask with a dialog: a colour name, a comment for an entry and the name of a new colour file.
#include "app/UMain.h"
#include "files/NameDialog.h"
#include "script/Ucommonclrnamedlg.h"
#include "script/Ucommonstrdlg.h"
#include "stores/Tfavoritecolor.h"
#include "vcl/SysUtils.h"

void TFavoriteColor::AddNewColorName()
{
    AnsiString name;
    {
        TCommonClrNameDlgForm dialog(Main);
        dialog.CaptionText = "カラーネームの取得";
        if (Main) TMain::PlaceUnderCaret(&dialog, Main);
        dialog.ShowModal();
        name = dialog.ResultText;
    }
    if (!name.empty()) InsertEntry(name + ",");
}

void TFavoriteColor::EditComment()
{
    if (!HasSelection()) return;
    const int i = ColorList->ItemIndex();
    const AnsiString entry = ColorList->Items()->Get(i);
    const size_t comma = entry.find(',');
    bool cancelled = true;
    const AnsiString comment = AskText(Main, Main, "お気に入りの色にコメントを付けてください。", "お気に入りの色",
                                       comma == AnsiString::npos ? AnsiString() : entry.substr(comma + 1), &cancelled);
    if (!cancelled) ColorList->Items()->Put(i, CodeAt(i) + "," + comment);
    SaveColorList(ColorList->Items(), ClrName);
}

void TFavoriteColor::CreateColorFile()
{
    bool cancelled = true;
    const AnsiString name = AskText(Main, Main, "カラーファイルの名称を入力して下さい。", "新規お気に入りファイルの作成",
                                    "NewColorFile", &cancelled);
    if (cancelled) return;
    // The name becomes a file of the Colors folder: nothing else may be made or emptied.
    if (name.empty()) {
        WarnName("ファイル名が入力されていません。");
        return;
    }
    if (!TMain::IsValidFileName(name)) {
        WarnInvalidName();
        return;
    }
    const AnsiString file = name + ".clr";
    const bool exists = FileExists(ProgramFolder() + "/Colors/" + file);
    if (exists &&
        Application->MessageBox("既に同じ名称のカラーファイルが存在します。上書してもよろしいですか？\r\n注意：上書すると登録されているカラーコードは初期化されます。",
                                "KELVA DORE", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    SelectColorFile(file);
    if (exists) {
        ColorList->Items()->Clear();
        BuildSwatches();
    }
    SaveColorList(ColorList->Items(), ClrName);
}
