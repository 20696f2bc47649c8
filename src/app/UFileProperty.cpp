// The file properties window.
#include "app/UFileProperty.h"

#include <ctime>

#include "app/DocumentFile.h"
#include "app/UMain.h"
#include "app/USplash.h"
#include "vcl/SysUtils.h"
#include "win/Shell.h"
#include "win/ShellRun.h"

namespace {

// Turns seconds since the epoch into local "year/month/day hour:minute:second" text; std::tm
// counts years from 1900 and months from zero, so tm_mon 0 shows as 01.
AnsiString LocalTime(int64_t Seconds)
{
    const std::time_t t = static_cast<std::time_t>(Seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return Format("%04d/%02d/%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                  tm.tm_min, tm.tm_sec);
}

}  // namespace

TFilePropertyForm::TFilePropertyForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("FilePropertyForm");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetBounds(0, 0, 420, 230);
    SetKeyPreview(true);
    // The three arrays run in parallel, and the loop's count of 8 depends on each of them holding
    // exactly 8 entries.
    static const char* const captions[] = {"名前:",     "場所:",     "種類:",   "サイズ:",
                                           "更新日時:", "アクセス日時:", "所有者:", "アクセス権:"};
    static const char* const names[] = {"NameValue",     "FolderValue",   "KindValue",  "SizeValue",
                                        "ModifiedValue", "AccessedValue", "OwnerValue", "PermissionValue"};
    TLabel** values[] = {&NameValue,     &FolderValue,   &KindValue,  &SizeValue,
                         &ModifiedValue, &AccessedValue, &OwnerValue, &PermissionValue};
    for (int i = 0; i < 8; ++i) {
        // Row i sits at y = 16 + 24i, so the eighth row is at 184, inside the 230-pixel form; a
        // caption label takes its value label's name with "Caption" put in front.
        AddLabel(this, (AnsiString("Caption") + names[i]).c_str(), captions[i], 16, 16 + i * 24);
        *values[i] = AddLabel(this, names[i], "", 120, 16 + i * 24);
    }
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
}

// The name and folder come from the path text alone, so they show even for a missing file; when
// the details cannot be read, only the kind says so and every other value label keeps its earlier
// caption.
void TFilePropertyForm::ShowFile(const AnsiString& Path)
{
    SetCaption(ExtractFileName(Path) + " のプロパティ");
    NameValue->SetCaption(ExtractFileName(Path));
    FolderValue->SetCaption(docfile::FolderOf(Path));
    TFileDetails d;
    if (!ReadFileDetails(Path, d)) {
        KindValue->SetCaption("このファイルは存在しません");
        return;
    }
    AnsiString kind = d.Directory ? AnsiString("フォルダ") : TMain::FileTypeText(Path);
    if (d.Link) kind += "（シンボリックリンク）";
    KindValue->SetCaption(kind);
    // Folders show no size.
    SizeValue->SetCaption(d.Directory ? AnsiString() : FormatBytes(d.Size));
    ModifiedValue->SetCaption(LocalTime(d.WriteTime));
    AccessedValue->SetCaption(LocalTime(d.AccessTime));
    OwnerValue->SetCaption(d.Owner + " / " + d.Group);
    PermissionValue->SetCaption(FormatMode(d.Mode));
}

void TFilePropertyForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }

// Puts a comma before every third digit counted from the right: for 1234567, commas go in at 4 and
// then at 1, giving 1,234,567; the i > 0 test keeps a comma off the front.
AnsiString TFilePropertyForm::FormatBytes(int64_t Size)
{
    AnsiString digits = IntToStr(Size);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    return digits + " バイト";
}

AnsiString TFilePropertyForm::FormatMode(unsigned Mode)
{
    AnsiString s;
    const char* const letters = "rwx";
    // Bits 8 down to 0 pick r, w, x in turn, so 0644 reads rw-r--r--; the octal suffix keeps the
    // four high mode bits, which the letters do not show.
    for (int bit = 8; bit >= 0; --bit) s += (Mode >> bit & 1) ? letters[(8 - bit) % 3] : '-';
    return s + Format(" (%o)", Mode & 07777);
}
