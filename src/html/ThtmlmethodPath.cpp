// Relative and absolute paths and link targets of the HTML text services.
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/Windows.h"

using namespace htmltext;

namespace {

// A folder without a trailing '/', the root "/" as it is.
AnsiString NoTrailingDelim(AnsiString Folder)
{
    while (Folder.size() > 1 && Folder.back() == '/') Folder.pop_back();
    return Folder;
}

// Cuts the last folder off; false at the root or for a name without a folder.
bool CutLastFolder(AnsiString& Folder)
{
    const size_t p = Folder.rfind('/');
    if (p == npos || Folder == "/") return false;
    Folder = p == 0 ? AnsiString("/") : Folder.substr(0, p);
    return true;
}

// Whether Folder lies above Inner (the root lies above every absolute folder); names are
// compared whole and byte for byte.
bool IsAbove(const AnsiString& Folder, const AnsiString& Inner)
{
    if (Folder == "/") return Inner.size() > 1 && Inner[0] == '/';
    return StartsWith(Inner, Folder + "/");
}

}  // namespace

AnsiString THtmlMethod::MakeRelativePath(const AnsiString& Folder, const AnsiString& File, bool Silent)
{
    AnsiString from = Folder;
    if (from.empty()) {
        if (!Silent)
            Application->MessageBox("現在編集中のファイルはまだ保存されていないので相対パスを計算出来ません。\r\n"
                                    "ファイルセレクタが表示するフォルダに保存されると仮定して割り出します。",
                                    "KELVA DORE", MB_OK | MB_ICONINFORMATION);
        from = Host.CurrentDir ? Host.CurrentDir() : AnsiString();
    }
    // "/" is the only root here, so no file lies on another drive than the document.
    from = NoTrailingDelim(from);
    const AnsiString target = ExtractFileDir(File);
    // Without a folder to start from, or with nothing in common, no link can be computed and
    // the path stays as it is.
    if (from.empty()) return File;
    AnsiString common = from;
    int ups = 0;
    while (common != target && !IsAbove(common, target)) {
        if (!CutLastFolder(common)) return File;
        ++ups;
    }
    AnsiString link;
    if (common != target) link = target.substr(common == "/" ? 1 : common.size() + 1);
    AnsiString up;
    for (int i = 0; i < ups; ++i) up += "../";
    link = up + link;
    const AnsiString name = ExtractFileName(File);
    const bool mark = ReadSetting("HTML", "GenRelPathWithMark", 0) != 0;
    if (link.empty()) return mark ? "./" + name : name;
    if (mark && !StartsWith(link, "../")) link = "./" + link;
    return EndsWith(link, "/") ? link + name : link + "/" + name;
}

AnsiString THtmlMethod::MakeAbsolutePath(const AnsiString& Link, const AnsiString& Folder, size_t* Reached)
{
    AnsiString link = ReplaceAll(Link, "\\", "/");
    if (StartsWith(link, "./")) link.erase(0, 2);
    AnsiString folder = NoTrailingDelim(Folder);
    while (StartsWith(link, "../")) {
        link.erase(0, 3);
        CutLastFolder(folder);
    }
    if (folder == "/") folder.clear();
    if (Reached) *Reached = folder.size() + 1;
    return folder + "/" + link;
}

AnsiString THtmlMethod::MakeLinkTarget(const AnsiString& DocumentPath, const AnsiString& Link,
                                       const AnsiString& Anchor)
{
    if (!Link.empty() && !Anchor.empty()) {
        // A link to the document itself needs only the anchor.
        if (AnsiSameText(MakeAbsolutePath(Link, ExtractFileDir(DocumentPath)), DocumentPath)) return "#" + Anchor;
        return Link + "#" + Anchor;
    }
    if (!Link.empty()) return Link;
    if (!Anchor.empty()) return "#" + Anchor;
    return AnsiString();
}
