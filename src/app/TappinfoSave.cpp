// The document manager's saving: save, save-as and save-all, backup copies, trimmed line ends, and the question before a modified document goes.
#include "app/DocumentFile.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "sensors/Tsensor.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/FileWrite.h"

namespace {

const char* const kTitle = "KELVA DORE";
const char* const kIni = "Kelvadore.ini";
const char* const kCaptionPrefix = "KELVA DORE - ";
const char* const kWriteFailed = "%s への書き込みに失敗しました。書き込みがロックされている可能性があります。";
const char* const kDiskUnchanged = "\r\nディスク上のファイルは変更されていません。";
const char* const kDiskDamaged =
    "\r\nディスク上のファイルは書きかけのまま残っている可能性があります。"
    "編集中の内容は失われていないので、別の場所に保存し直してください。";
const char* const kBackupBug =
    "バックアップファイルを作成できませんでした。\r\n\r\n"
    "このエラーはバックアップ処理のバグを見つけるために設置してあります。作者にどのような状態のファイルに対して保存を実行したかをご報告ください。";
const char* const kNoCopy =
    "%s の一時ファイルが見つからないため、内容を保存できません。\r\nタブを閉じることはできます。";
const char* const kNoCopyClose =
    "%s の一時ファイルが見つからないため、内容を保存できません。\r\nこのまま閉じますか？";
const char* const kCopyFailed =
    "%s は保存しましたが、一時ファイル %s に書き込めませんでした。\r\n"
    "プログラムのフォルダがあるディスクの空き容量を確認してください。";
const char* const kNoSafeCopy =
    "%s は直接書き換えて保存するファイル（別の名前でもリンクされているファイルなど）ですが、"
    "書き込みが中断されたときに備えて内容を控える一時ファイル %s に書き込めなかったため、保存を中止しました。\r\n"
    "ディスク上のファイルは変更されていません。プログラムのフォルダがあるディスクの空き容量を確認してください。";
const char* const kQuerySave = "%s は更新されています。保存しますか？";
const char* const kOverwriteOpen =
    "%s は既に存在しています。またこのファイルは現在ファイルバーにて開かれています。\r\n"
    "上書きしてファイルタブを統一してもよろしいですか？";
const char* const kOverwrite = "%s は既に存在しています。上書きしてもよろしいですか？";

int Ask(const AnsiString& Text, int Buttons) { return Application->MessageBox(Text, kTitle, MB_ICONINFORMATION | Buttons); }
void Warn(const AnsiString& Text) { Application->MessageBox(Text, kTitle, MB_ICONWARNING | MB_OK); }

AnsiString DefaultExt() { return TMain::ReadIniString(kIni, "SAVE", "DefaultExt", "htm"); }

// A file to be written in place whose new text could not first be put where the next start
// finds it: the write does not begin, and the message says why.
class ENoSafeCopy : public EWriteError {
public:
    using EWriteError::EWriteError;
};

}  // namespace

bool TAppInfo::TabText(TTabItem* Tab, AnsiString& Text)
{
    if (InEditor(Tab)) {
        Text = FOwner->Memo->Lines()->Text();
        return true;
    }
    const AnsiString copy = TempPath(Tab);
    if (!FileExists(copy)) return false;
    Text = ReadWholeFile(copy);
    return true;
}

void TAppInfo::MarkButton(TTabItem* Tab, bool Marked)
{
    if (TToolButton* b = FindButton(Tab)) {
        b->SetMarked(Marked);
        b->Repaint();
    }
}

void TAppInfo::TrimLineEnds(TStrings* List) { docfile::TrimLineEnds(List); }

void TAppInfo::MakeBackup(TTabItem* Tab, const AnsiString& Base)
{
    switch (TMain::ReadIniInteger(kIni, "EDIT", "BackUpType", 0)) {
    case 1: {
        AnsiString text;
        if (!TabText(Tab, text)) {
            Warn(kBackupBug);
            return;
        }
        const AnsiString base = IsNewFileName(Tab->FullPath) ? Base : Tab->FullPath;
        docfile::WriteDocument(docfile::BackupFileName(base), text);
        break;
    }
    case 2:
        if (!IsNewFileName(Tab->FullPath)) CopyOldFile(Tab->FullPath);
        break;
    default: break;
    }
}

void TAppInfo::CopyOldFile(const AnsiString& Path)
{
    // The file as it was, byte for byte.
    if (FileExists(Path)) CopyFileBytes(Path, docfile::BackupFileName(Path));
}

bool TAppInfo::SaveFileText(const AnsiString& Path, const AnsiString& Text)
{
    const bool trim = TMain::ReadIniInteger(kIni, "Save", "Trim", 0) != 0;
    bool reached = false;
    try {
        switch (TMain::ReadIniInteger(kIni, "EDIT", "BackUpType", 0)) {
        case 1: docfile::WriteDocument(docfile::BackupFileName(Path), Text); break;
        case 2: CopyOldFile(Path); break;
        default: break;
        }
        reached = true;
        WriteUnparked(Path, docfile::DocumentBytes(Text, trim));
    } catch (const Exception& e) {
        WarnWriteFailed(NameOf(Path), e, reached);
        return false;
    }
    return true;
}

void TAppInfo::WriteUnparked(const AnsiString& Path, const AnsiString& Bytes)
{
    // A file that no tab holds has no copy of its own: one is made, under a name no tab has,
    // only while the file is written in place, and goes once the file is whole again.
    TTabItem parked;
    parked.Id = NewId() + "-w";
    parked.FullPath = Path;
    const AnsiString copy = TempPath(&parked);
    bool marked = false;
    auto forget = [&] {
        try {
            TIniFile(TempFolder() + "/Restore.dat").EraseSection(copy);
            DeleteFile(copy);
        } catch (const Exception&) {
        }
    };
    try {
        WriteFileReplacing(Path, Bytes, true, [&] {
            try {
                WriteFileReplacing(copy, Bytes);
                RecordSaveInPlace(&parked, Path);
                marked = true;
            } catch (const Exception&) {
                forget();
                throw ENoSafeCopy(Format(kNoSafeCopy, NameOf(Path).c_str(), copy.c_str()));
            }
        });
    } catch (const Exception& e) {
        if (marked && OldFileKept(e)) forget();
        throw;
    }
    if (marked) forget();
}

void TAppInfo::WriteParked(TTabItem* Tab, const AnsiString& Text, const AnsiString& Target, bool& Reached)
{
    Reached = false;
    const AnsiString bytes = docfile::DocumentBytes(Text, false);
    const AnsiString copy = TempPath(Tab);
    // The copy serves only a crash during the write; a program folder that cannot take it (a
    // full disk) must not keep the document from its own disk.
    bool parked = true;
    try {
        WriteFileReplacing(copy, bytes);
    } catch (const Exception&) {
        parked = false;
    }
    if (parked) {
        try {
            WriteRestoreRecord(Tab, true);
        } catch (const Exception&) {
            // Without its record the copy is still there; the save goes on.
        }
    }
    Reached = true;
    // A file written in place is neither old nor new while it is written: the copy and a record
    // that says so must be on the disk before its first byte changes, or the write does not
    // begin.
    const AnsiString markedBefore = Tab->CutSave;
    bool marked = false, damagedBefore = false;
    auto beforeInPlace = [&] {
        if (parked) {
            try {
                damagedBefore = RecordSaveInPlace(Tab, Target);
                marked = true;
                return;
            } catch (const Exception&) {
            }
        }
        throw ENoSafeCopy(Format(kNoSafeCopy, NameOf(Target).c_str(), copy.c_str()));
    };
    try {
        WriteFileReplacing(Target, bytes, true, beforeInPlace);
    } catch (const Exception& e) {
        // The file is as it was before this write: whole, unless an earlier one left it not.
        // A file an earlier cut-off save damaged stays marked, this one or another.
        if (marked && !damagedBefore && OldFileKept(e)) {
            try {
                if (markedBefore.empty()) ClearSaveInPlace(Tab);
                else RecordSaveInPlace(Tab, markedBefore);
            } catch (const Exception&) {
            }
        }
        throw;
    }
    if (!parked) {
        // An older copy would be shown in place of the file the next time the tab is shown.
        DeleteFile(copy);
        Warn(Format(kCopyFailed, NameOf(Target).c_str(), copy.c_str()));
    }
    // The copy now matches the file: nothing of it is to be offered back after a crash. The
    // text is whole in the file the user chose, so a file an earlier cut-off save left damaged
    // no longer holds the only copy of it either.
    try {
        ClearSaveInPlace(Tab);
        WriteRestoreRecord(Tab, false);
    } catch (const Exception&) {
    }
}

void TAppInfo::WarnWriteFailed(const AnsiString& Shown, const Exception& E, bool Reached)
{
    if (dynamic_cast<const ENoSafeCopy*>(&E)) return Warn(E.Message());
    const bool kept = !Reached || OldFileKept(E);
    Warn(Format(kWriteFailed, Shown.c_str()) + (kept ? kDiskUnchanged : kDiskDamaged));
}

bool TAppInfo::WriteSteps(TTabItem* Tab, AnsiString Text, const AnsiString& Target, TSaveKind Kind,
                          const AnsiString& Shown)
{
    TEditor* memo = FOwner->Memo;
    const bool active = InEditor(Tab);
    const bool trim = TMain::ReadIniInteger(kIni, "Save", "Trim", 0) != 0;
    bool reached = false;
    try {
        MakeBackup(Tab, Kind == skSave ? Tab->FullPath : Target);
        if (trim) Text = docfile::TrimTextLines(Text);
        WriteParked(Tab, Text, Target, reached);
    } catch (const Exception& e) {
        WarnWriteFailed(Shown, e, reached);
        return false;
    }
    Tab->Modified = 0;
    if (trim && active) {
        // The editor shows what was written; should that fail, the copy just written comes back.
        const int col = memo->Col(), row = memo->Row();
        ShowInEditor(Tab, [&] {
            TEditorStrings* lines = memo->Lines();
            TUpdateLock<TStrings> lock(lines);
            lines->SetText(docfile::TrimTextLines(lines->Text()));
        });
        memo->SetCol(col);
        memo->SetRow(row);
    }
    if (Kind == skSave) {
        if (active) {
            FOwner->SetCaption(kCaptionPrefix + Tab->FileName);
            memo->SetModified(false);
            if (memo->CanFocus()) memo->SetFocus();
        }
    } else {
        RetargetTab(Tab, Target);
        if (active) {
            memo->SetModified(false);
            if (memo->CanFocus()) memo->SetFocus();
        }
        if (Kind == skClose && docfile::FolderOf(Target) == CurrentFolder) FOwner->FileSelector->Invalidate();
    }
    AutoCheck();
    if (Kind != skClose) RecheckClassFinder();
    if (Kind == skSave) MarkButton(Tab, false);
    return true;
}

void TAppInfo::Save(TTabItem* Tab)
{
    if (!Tab) return;
    AnsiString text;
    // A text whose file a cut-off save may have damaged is saved even when unchanged since.
    const bool cut = !Tab->CutSave.empty();
    if (InEditor(Tab)) {
        if (IsNewFileName(Tab->FullPath)) return SaveAs(Tab);
        if (!FOwner->Memo->Modified() && !cut) return;
        text = FOwner->Memo->Lines()->Text();
    } else {
        if (IsNewFileName(Tab->FullPath)) return SaveAs(Tab);
        if ((!Tab->Modified && !cut) || !TabText(Tab, text)) return;
    }
    WriteSteps(Tab, text, Tab->FullPath, skSave, Tab->FileName);
}

bool TAppInfo::ChooseTarget(TTabItem* Tab, bool Proposed, AnsiString& Target)
{
    TSaveDialog* dialog = FOwner->SaveDialog;
    if (Proposed) {
        dialog->FileName = docfile::ProposedFileName(CurrentFolder, DefaultExt());
    } else {
        dialog->InitialDir = Tab->Folder;
        dialog->FileName = Tab->FileName;
    }
    if (!dialog->Execute()) return false;
    Target = docfile::WithDefaultExtension(dialog->FileName, DefaultExt());
    if (!FileExists(Target)) return true;
    TTabItem* other = FindByPath(Target);
    if (other && other != Tab) {
        MarkButton(other, true);
        const int answer = Ask(Format(kOverwriteOpen, NameOf(Target).c_str()), MB_YESNO);
        MarkButton(other, false);
        if (answer != IDYES) return false;
        // Its unsaved changes go with it, as the question said, and the file it stood for is
        // about to hold this tab's text.
        try {
            ClearSaveInPlace(other);
        } catch (const Exception&) {
        }
        const int index = IndexOf(other);
        const bool wasActive = other->Id == ActiveId;
        RemoveTab(other, false);
        if (wasActive) {
            // The tab being saved takes the editor; its text was taken before.
            if (Tab->Id != ActiveId) Activate(Tab->FullPath);
            if (ActiveId.empty()) ActivateSuccessor(index);
        }
        return true;
    }
    if (Target != GetActivePath() || ActiveId.empty()) {
        if (Ask(Format(kOverwrite, NameOf(Target).c_str()), MB_YESNO) != IDYES) return false;
    }
    return true;
}

void TAppInfo::SaveAs(TTabItem* Tab)
{
    if (!Tab) return;
    AnsiString text;
    if (!TabText(Tab, text)) {
        // No text to offer: never write an empty file over anything.
        Warn(Format(kNoCopy, Tab->Caption.c_str()));
        return;
    }
    AnsiString target;
    if (!ChooseTarget(Tab, IsNewFileName(Tab->FullPath), target)) {
        MarkButton(Tab, false);
        return;
    }
    {
        TValueRestore<uint8_t> notReady(Ready, 0);
        WriteSteps(Tab, text, target, skSaveAs, target);
    }
    const AnsiString folder = docfile::FolderOf(target);
    if (folder != CurrentFolder) SetCurrentDir(folder, true);
    else FOwner->FileSelector->Invalidate();
    MarkButton(Tab, false);
}

void TAppInfo::SaveAll()
{
    TToolBar* bar = FOwner->FileBar;
    auto mark = [this](int Index, bool Marked) {
        if (TToolButton* b = ButtonAt(Index)) {
            b->SetMarked(Marked);
            b->Repaint();
        }
    };
    int count = bar->ButtonCount();
    for (int i = 0; i < static_cast<int>(Tabs.size()); ++i) {
        if (bar->ButtonCount() != count) {
            // A save-as took the place of another tab: start again from the first.
            count = bar->ButtonCount();
            i = -1;
            continue;
        }
        mark(i, true);
        Save(GetItem(i));
        mark(i, false);
    }
    bar->Invalidate();
}

bool TAppInfo::QuerySave(TTabItem* Item)
{
    if (!Item) return true;
    const bool active = InEditor(Item);
    const bool cut = !Item->CutSave.empty();
    AnsiString text;
    if (active) {
        if (!FOwner->Memo->Modified() && !cut) return true;
        text = FOwner->Memo->Lines()->Text();
    } else {
        if (!Item->Modified && !cut) return true;
        if (!TabText(Item, text)) {
            // Nothing to write: the user may still let it go.
            MarkButton(Item, true);
            const int answer = Application->MessageBox(Format(kNoCopyClose, Item->Caption.c_str()), kTitle,
                                                       MB_ICONWARNING | MB_YESNO);
            MarkButton(Item, false);
            return answer == IDYES;
        }
    }
    MarkButton(Item, true);
    struct Unmark {
        TAppInfo* A;
        AnsiString Id;
        ~Unmark()
        {
            if (TTabItem* t = A->FindById(Id)) A->MarkButton(t, false);
        }
    } unmark{this, Item->Id};
    const int answer = Ask(Format(kQuerySave, Item->Caption.c_str()), MB_YESNOCANCEL);
    if (answer != IDYES && answer != IDNO) return false;
    if (answer == IDNO) {
        // Dropped on purpose: a crash now must not offer it back.
        try {
            ClearSaveInPlace(Item);
            WriteRestoreRecord(Item, false);
        } catch (const Exception&) {
        }
        return true;
    }
    if (!IsNewFileName(Item->FullPath)) {
        bool reached = false;
        try {
            WriteParked(Item, text, Item->FullPath, reached);
        } catch (const Exception& e) {
            // The document stays: closing would lose what could not be written.
            WarnWriteFailed(Item->FullPath, e, reached);
            return false;
        }
        return true;
    }
    FOwner->SaveDialog->InitialDir = CurrentFolder;
    AnsiString target;
    if (!ChooseTarget(Item, true, target)) return false;
    bool written;
    {
        TValueRestore<uint8_t> notReady(Ready, 0);
        written = WriteSteps(Item, text, target, skClose, target);
    }
    unmark.Id = Item->Id;
    return written;
}
