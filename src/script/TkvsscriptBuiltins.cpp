// The 47 built-in functions of scripts: their table, argument counts, dispatch and the built-ins of the engine itself.
#include "script/Tkvsscript.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "html/Thtmlmethod.h"
#include "script/KvsText.h"
#include "script/Uscriptassist.h"
#include "vcl/Forms.h"
#include "vcl/IniFiles.h"
#include "win/Windows.h"

using kvs::StartsWith;
using kvs::Trim;

namespace {

// Indices into the table, in its order.
enum TBuiltinId {
    biReadIniFile, biShowVarList, biGetStrLen, biGetSystemDir, biCombine, biPlus, biMinus, biSubString,
    biGetPos, biReplace, biReplaceStr, biUpperCase, biLowerCase, biZenToHan, biHanToZen, biHiraToKata,
    biKataToHira, biNormalToSpecial, biSpecialToNormal, biRefreshTagFormat, biWriteIniFile, biMessageBox,
    biNewsbox, biShowMessage, biFileExists, biDirectoryExists, biInclude, biCreateMenu, biAddToInsertedLogList,
    biOpenFile, biPlaySound, biReturn, biGetPicHeight, biGetPicWidth, biShowStrDlg, biShowNumDlg,
    biShowNumUnitDlg, biShowInputClrDlg, biShowClrDlg, biShowFilePathDlg, biShowPicPathDlg, biShowUrlDlg,
    biShowMailDlg, biShowJavaFuncDlg, biShowFontDlg, biShowClassDlg, biShowIdDlg,
    biCount
};

constexpr int AnyCount = -1;
constexpr int OneOrTwo = -2;

bool IsAbsolutePath(const AnsiString& Path) { return StartsWith(Path, "/"); }

// A message text with "\r\n" written as four characters: one line per piece, each trimmed. The
// backslash is looked for by character: it can be the second byte of one (ソ, 表).
AnsiString MessageLines(const AnsiString& Text)
{
    AnsiString out;
    size_t from = 0;
    for (;;) {
        const size_t p = AnsiFind(Text, "\\r\\n", from);
        out += Trim(std::string_view(Text).substr(from, p == AnsiString::npos ? AnsiString::npos : p - from)) + "\r\n";
        if (p == AnsiString::npos) break;
        from = p + 4;
    }
    return out;
}

// Replaces every occurrence of Old, going on behind each inserted text; a match never begins on
// the trail byte of a double-byte character. False when the result would pass Limit.
bool ReplaceAll(const AnsiString& Text, const AnsiString& Old, const AnsiString& New, size_t Limit, AnsiString& Out)
{
    AnsiString& out = Out;
    out.clear();
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size();) {
        if (Text.compare(i, Old.size(), Old) == 0) {
            if (out.size() + New.size() > Limit) return false;
            out += New;
            i += Old.size();
            continue;
        }
        const size_t n = IsLeadByte(static_cast<unsigned char>(Text[i])) && i + 1 < Text.size() ? 2 : 1;
        out.append(Text, i, n);
        i += n;
    }
    return true;
}

// "ReplaceStr": Old is replaced by New at its first occurrence until it no longer occurs. That
// ends only when New is shorter (every replacement shortens the text), and then it is done in
// one pass: the text left of the scan point (Out) never holds Old, so the first occurrence is
// the first one whose end the scan reaches; it is cut off Out and New goes back in front of the
// unread text. A New that is not shorter could form Old again for ever: the replacing then goes
// on behind the inserted text (ReplaceAll). Bytes are told apart by walking from the start.
bool ReplaceStr(const AnsiString& Text, const AnsiString& Old, const AnsiString& New, size_t Limit, AnsiString& Out)
{
    if (Old.empty()) {
        Out = Text;
        return true;
    }
    if (New.size() >= Old.size()) return ReplaceAll(Text, Old, New, Limit, Out);
    AnsiString& out = Out;
    out.clear();
    out.reserve(Text.size());
    std::vector<bool> trail;  // per byte of Out: the second byte of a double-byte character
    trail.reserve(Text.size());
    AnsiString pending;  // bytes of replacements to be read again, reversed
    size_t next = 0;
    for (;;) {
        char c;
        if (!pending.empty()) {
            c = pending.back();
            pending.pop_back();
        } else if (next < Text.size()) {
            c = Text[next++];
        } else {
            break;
        }
        trail.push_back(!out.empty() && !trail.back() && IsLeadByte(static_cast<unsigned char>(out.back())));
        out += c;
        if (out.size() < Old.size()) continue;
        const size_t at = out.size() - Old.size();
        if (trail[at] || out.compare(at, Old.size(), Old) != 0) continue;
        out.resize(at);
        trail.resize(at);
        pending.append(New.rbegin(), New.rend());
    }
    return out.size() <= Limit;
}

}  // namespace

const std::vector<TKvsScript::TBuiltin>& TKvsScript::BuiltinTable()
{
    static const std::vector<TBuiltin> table = {
        {"ReadIniFile", 4}, {"ShowVarList", AnyCount}, {"GetStrLen", 1}, {"GetSystemDir", 1}, {"Combine", 2},
        {"Plus", 2}, {"Minus", 2}, {"SubString", 3}, {"GetPos", 2}, {"Replace", 4}, {"ReplaceStr", 3},
        {"UpperCase", 1}, {"LowerCase", 1}, {"ZenToHan", 1}, {"HanToZen", 1}, {"HiraToKata", 1},
        {"KataToHira", 1}, {"NormalToSpecial", 1}, {"SpecialToNormal", 1}, {"RefreshTagFormat", 1},
        {"WriteIniFile", 4}, {"MessageBox", 4}, {"Newsbox", 2}, {"ShowMessage", 1}, {"FileExists", 1},
        {"DirectoryExists", 1}, {"Include", 1}, {"CreateMenu", 3}, {"AddToInsertedLogList", 1},
        {"OpenFile", OneOrTwo}, {"PlaySound", 2}, {"Return", 1}, {"GetPicHeight", 1}, {"GetPicWidth", 1},
        {"ShowStrDlg", 4}, {"ShowNumDlg", 4}, {"ShowNumUnitDlg", 4}, {"ShowInputClrDlg", 4}, {"ShowClrDlg", 1},
        {"ShowFilePathDlg", 4}, {"ShowPicPathDlg", 4}, {"ShowUrlDlg", 4}, {"ShowMailDlg", 4},
        {"ShowJavaFuncDlg", 4}, {"ShowFontDlg", 4}, {"ShowClassDlg", 4}, {"ShowIdDlg", 4},
    };
    return table;
}

bool TKvsScript::CallBuiltin(AnsiString& CallText, const AnsiString& Name, const std::vector<AnsiString>& Args)
{
    static const std::unordered_map<AnsiString, int> index = [] {
        std::unordered_map<AnsiString, int> m;
        const auto& t = BuiltinTable();
        for (size_t i = 0; i < t.size(); ++i) m.emplace(t[i].Name, static_cast<int>(i));
        return m;
    }();
    auto it = index.find(Name);
    if (it == index.end()) {
        // The arguments reach the parameters as they stand, never split or substituted again.
        // Empty brackets (one empty argument) call the function written without parameters.
        const bool none = Args.empty() || (Args.size() == 1 && Args[0].empty());
        if (!RunUserFunctionWith(Name, none ? std::vector<AnsiString>() : Args, true))
            ReportError("NULL", ekMthdNotFound, Name + "(" + JoinMenuFields(Args, ',', true) + ")");
        PutResult(CallText, Name, ReturnValue);
        return true;
    }
    // Empty brackets hold no argument, whatever the splitter made of them.
    const size_t open = CallText.find('('), close = CallText.rfind(')');
    const bool none = open == AnsiString::npos || close == AnsiString::npos || close <= open ||
                      Trim(std::string_view(CallText).substr(open + 1, close - open - 1)).empty();
    const int count = none ? 0 : static_cast<int>(Args.size());
    const int want = BuiltinTable()[static_cast<size_t>(it->second)].Args;
    const bool fits = want == AnyCount || (want == OneOrTwo ? count == 1 || count == 2 : count == want);
    if (!fits) {
        ReportError("NULL", ekMthdVar, CallText);
        return false;
    }
    RunBuiltin(it->second, CallText, Args);
    return true;
}

void TKvsScript::ReportUnwired(const AnsiString& Name, AnsiString& CallText, bool HasValue)
{
    if (HasValue) PutResult(CallText, Name, "NULL");
    ReportError(Name, ekMthdNotFound, CallText);
}

AnsiString TKvsScript::ResolveSettingsFile(const AnsiString& Name) const
{
    // A name that exists is used as named; any other goes to the script folder. Relative
    // names are taken in the program folder, as the settings operations take them.
    if (IsAbsolutePath(Name)) return Name;
    if (!Name.empty() && FileExists(Name)) return FProgramFolder + "/" + Name;
    return FScriptFolder + "/" + Name;
}

void TKvsScript::Include(const AnsiString& Path)
{
    AnsiString full = Path;
    if (!IsAbsolutePath(Path)) {
        AnsiString folder = ScriptPath.empty() ? FScriptFolder : ExtractFilePath(ScriptPath);
        full = THtmlMethod::MakeAbsolutePath(Path, folder);
    }
    if (!FileExists(full)) {
        ReportError("NULL", ekFileNoExists, full);
    } else {
        bool known = false;
        for (const AnsiString& f : IncludeFiles) known = known || AnsiSameText(f, full);
        if (!known) IncludeFiles.push_back(full);
    }
    if (FAssistForm && AssistShowing()) FAssistForm->SetIncludes(IncludeFiles);
    NotifyListeners([](TListener& l) { if (l.IncludesChanged) l.IncludesChanged(); });
}

bool TKvsScript::RunBuiltin(int Index, AnsiString& CallText, const std::vector<AnsiString>& Args)
{
    const AnsiString name = BuiltinTable()[static_cast<size_t>(Index)].Name;
    auto arg = [&](size_t i) -> const AnsiString& {
        static const AnsiString empty;
        return i < Args.size() ? Args[i] : empty;
    };
    auto put = [&](const AnsiString& v) { PutResult(CallText, name, v); };
    auto fail = [&](int Kind, const AnsiString& Object) {
        put("NULL");
        ReportError(Object, Kind, CallText);
    };

    switch (Index) {
    case biReadIniFile: {
        TIniFile ini(ResolveSettingsFile(arg(0)));
        put(ini.ReadString(arg(1), arg(2), arg(3)));
        break;
    }
    case biWriteIniFile: {
        TIniFile ini(ResolveSettingsFile(arg(0)));
        ini.WriteString(arg(1), arg(2), arg(3));
        break;
    }
    case biShowVarList:
        break;
    case biGetStrLen: put(IntToText(static_cast<long long>(arg(0).size()))); break;
    case biCombine: put(arg(0) + arg(1)); break;
    case biPlus:
    case biMinus: {
        const int a = StrToIntDef(arg(0), -999), b = StrToIntDef(arg(1), -999);
        if (a == -999 || b == -999) {
            fail(ekNoInt, "NULL");
            break;
        }
        const uint32_t r = Index == biPlus ? static_cast<uint32_t>(a) + static_cast<uint32_t>(b)
                                           : static_cast<uint32_t>(a) - static_cast<uint32_t>(b);
        put(IntToText(static_cast<int32_t>(r)));
        break;
    }
    case biSubString: {
        const int start = StrToInt(arg(1)), count = StrToInt(arg(2));  // not a number: the statement fails
        const AnsiString& s = arg(0);
        if (start < 1 || static_cast<size_t>(start) > s.size() || count < 0) put(AnsiString());
        else put(s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
        break;
    }
    case biGetPos: {
        const size_t p = kvs::FindDbcs(arg(0), arg(1));
        put(IntToText(p == std::string_view::npos ? 0 : static_cast<long long>(p) + 1));
        break;
    }
    case biReplace: {
        const int start = StrToIntDef(arg(1), -999), count = StrToIntDef(arg(2), -999);
        if (start == -999 || count == -999) {
            fail(ekNoInt, "NULL");
            break;
        }
        AnsiString s = arg(0);
        if (start >= 1 && static_cast<size_t>(start) <= s.size() && count > 0)
            s.erase(static_cast<size_t>(start - 1), static_cast<size_t>(count));
        const size_t at = start < 1 ? 0 : std::min(static_cast<size_t>(start - 1), s.size());
        s.insert(at, arg(3));
        put(s);
        break;
    }
    case biReplaceStr: {
        AnsiString out;
        if (ReplaceStr(arg(0), arg(1), arg(2), MaxTextSize, out)) put(out);
        else FTooLarge = true;  // the run ends at its next statement
        break;
    }
    case biUpperCase: put(AnsiUpperCase(arg(0))); break;
    case biLowerCase: put(AnsiLowerCase(arg(0))); break;
    case biZenToHan:
    case biHanToZen:
    case biHiraToKata:
    case biKataToHira:
    case biNormalToSpecial:
    case biSpecialToNormal:
    case biRefreshTagFormat:
        if (AnsiString out; Services.TextService && Services.TextService(name, arg(0), out)) put(out);
        else ReportUnwired(name, CallText, true);
        break;
    case biAddToInsertedLogList: {
        const AnsiString& tag = arg(0);
        AnsiString closing;
        // An end tag or a comment has no end tag; a value that holds "</" or "<!--" makes none of
        // them. The element's name ends at any white space.
        if (tag.compare(0, 2, "</") != 0 && tag.compare(0, 4, "<!--") != 0) {
            const size_t blank = AnsiFindFirstOf(tag, " \t\r\n");
            const AnsiString open = blank != AnsiString::npos ? tag.substr(0, blank) + ">" : tag;
            closing.append(open, 0, 1);
            closing += '/';
            if (open.size() > 1) closing.append(open, 1, AnsiString::npos);
        }
        if (Services.PushInsertedTag) Services.PushInsertedTag(tag + "|" + closing, ReadSettingInt("HTML", "InsertTagLogMax", 10));
        else ReportUnwired(name, CallText, false);
        break;
    }
    case biFileExists: put(FileExists(arg(0)) ? "1" : "0"); break;
    case biDirectoryExists: put(DirectoryExists(arg(0)) ? "1" : "0"); break;
    case biGetSystemDir: {
        static const char* const Keywords[] = {"WINDOWS", "SYSTEM", "DESKTOP", "PROGRAM", "SENDTO", "STARTMENU", "STARTUP", "FAVORITES"};
        AnsiString key = arg(0);
        for (char& c : key)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        AnsiString folder;
        for (int i = 0; i < 8; ++i)
            if (key == Keywords[i] && Services.SpecialFolder) folder = Services.SpecialFolder(i);
        if (folder.empty()) fail(ekInvalidFlag, "NULL");
        else put(folder);
        break;
    }
    case biInclude: Include(arg(0)); break;
    case biOpenFile: {
        AnsiString path = arg(0);
        if (path.find(':') == AnsiString::npos && !IsAbsolutePath(path) && !FileExists(path)) {
            path = THtmlMethod::MakeAbsolutePath(path, FScriptFolder);
            if (!FileExists(path)) {
                ReportError("NULL", ekFileNoExists, path);
                break;
            }
        }
        if (Services.ShellOpen) Services.ShellOpen(path, Args.size() >= 2 ? arg(1) : AnsiString("0"));
        else ReportUnwired(name, CallText, false);
        break;
    }
    case biPlaySound: {
        const AnsiString& kind = arg(0);
        if (kind != "SYS" && kind != "FILE") {
            ReportError("NULL", ekInvalidFlag, kind);
            break;
        }
        AnsiString sound = arg(1);
        if (kind == "FILE" && !FileExists(sound)) {
            sound = THtmlMethod::MakeAbsolutePath(sound, FScriptFolder);
            if (!FileExists(sound)) {
                ReportError("NULL", ekFileNoExists, sound);
                break;
            }
        }
        if (Services.PlaySound) Services.PlaySound(kind == "SYS" ? 0 : 1, sound);
        else ReportUnwired(name, CallText, false);
        break;
    }
    case biReturn: ReturnValue = arg(0); break;
    case biGetPicHeight:
    case biGetPicWidth: {
        // A picture is always taken as a reference of the active document.
        const AnsiString doc = Services.ActivePath ? Services.ActivePath() : AnsiString();
        const AnsiString path = THtmlMethod::MakeAbsolutePath(arg(0), ExtractFilePath(doc));
        if (!FileExists(path)) {
            fail(ekFileNoExists, path);
            break;
        }
        if (!Services.PictureSize) {
            ReportUnwired(name, CallText, true);
            break;
        }
        // A picture that no reader can read has no size: the script is told so.
        int w = 0, h = 0;
        if (!Services.PictureSize(path, w, h)) {
            fail(ekFileNoExists, path);
            break;
        }
        put(IntToText(Index == biGetPicHeight ? h : w));
        break;
    }
    case biMessageBox: {
        const AnsiString& icon = arg(2);
        const AnsiString& buttons = arg(3);
        int flags = icon == "MB_ERROR" ? MB_ICONWARNING : MB_ICONINFORMATION;
        static const char* const Buttons[] = {"MB_OK", "MB_OKCANCEL", "MB_ABORTRETRYIGNORE", "MB_YESNOCANCEL", "MB_YESNO", "MB_RETRYCANCEL"};
        for (int i = 0; i < 6; ++i)
            if (buttons == Buttons[i]) flags |= i;
        put(IntToText(ScriptBox(MessageLines(arg(0)), arg(1), flags)));
        break;
    }
    case biShowMessage:
        if (Application) ScriptBox(arg(0), Application->Title(), MB_OK);
        break;
    case biNewsbox:
        if (Services.Newsbox) Services.Newsbox(arg(0), arg(1));
        else ReportUnwired(name, CallText, false);
        break;
    case biCreateMenu: {
        TComponent* target = FindComponentByPath(arg(0));
        const int64_t start = BeginUserWait();
        if (!target) ReportError(arg(0), ekNoObject, CallText);
        else CreateMenu(target, arg(1), arg(2));
        EndUserWait(start);
        break;
    }
    case biShowClrDlg: {
        if (!Services.PickColor) {
            ReportUnwired(name, CallText, true);
            break;
        }
        AnsiString result;
        const int64_t start = BeginUserWait();
        const bool ok = Services.PickColor(arg(0), result);
        EndUserWait(start);
        put(ok ? result : AnsiString());
        break;
    }
    default: {
        // The anchored value dialogs.
        TComponent* anchor = FindComponentByPath(arg(0));
        if (!anchor) {
            fail(ekNoObject, arg(0));
            break;
        }
        if (!Services.ValueDialog) {
            ReportUnwired(name, CallText, true);
            break;
        }
        const int64_t start = BeginUserWait();
        const AnsiString result = Services.ValueDialog(name, anchor, arg(1), arg(2), arg(3), Caret);
        EndUserWait(start);
        put(result);
        break;
    }
    }
    return true;
}
