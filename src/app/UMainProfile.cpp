// Editor colour profiles: reading, writing and applying *.editor files, the fallback profile, and copying the main editor's display settings.
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/EditorLexer.h"
#include "editor/HTMLLexer.h"
#include "editor/VEditor.h"
#include "vcl/SysUtils.h"

namespace {

// The profile file used when the requested one is empty or absent; LoadEditorProfile loads it,
// writes it back so it exists afterwards, and records this name as the active profile.
const char* const kFallbackProfile = "標準.editor";

// A token class's INI section name, paired with the style that ReadTokenStyle falls back on for
// any key the section lacks.
struct TClassDefault {
    const char* Section;
    TMain::TokenStyle Style;
};

// The token classes in file order with the colours a profile without them shows.
const TClassDefault kClasses[] = {
    {"BASE", {clWindowText, clWindow, 0}},
    {"TAG", {clNavy, clNone, fsBold}},
    {"ELEMENT", {clNavy, clNone, 0}},
    {"ATTRIBUTE", {0xF65800, clNone, 0}},
    {"VALUE", {0x4455C1, clNone, 0}},
    {"RESERVED", {clNone, clNone, fsBold}},
    {"URL", {0xFF0000, clNone, fsUnderline}},
    {"MAIL", {0xFF0000, clNone, fsUnderline}},
    {"COMMENT", {clGray, clNone, 0}},
    {"MKAKKO", {clNavy, clNone, 0}},
    {"PHP", {0x000080, clNone, 0}},
    {"JSP", {0x000080, clNone, 0}},
};

TMain::TokenStyle* ClassField(TMain::MemoProfileInfo& P, int I)
{
    TMain::TokenStyle* f[] = {&P.Base, &P.Tag,  &P.Element, &P.Attribute, &P.Value, &P.Reserved,
                              &P.Url,  &P.Mail, &P.Comment, &P.MKakko,    &P.Php,   &P.Jsp};
    return f[I];
}

// Reuses the non-const overload by casting away const; the result is handed back as a const
// reference, so callers only read through it.
const TMain::TokenStyle& ClassField(const TMain::MemoProfileInfo& P, int I)
{
    return *ClassField(const_cast<TMain::MemoProfileInfo&>(P), I);
}

// The pairs with both colours, then the marks that use only their text colour.
struct TPairKey {
    // Field is a pointer to member, so one loop reaches the matching ColorPair of any
    // MemoProfileInfo through Info.*p.Field.
    const char* Section;
    TMain::ColorPair TMain::MemoProfileInfo::*Field;
};
// These sections read and write both fColor and bColor; a missing key loads as clNone.
const TPairKey kPairs[] = {{"RULER", &TMain::MemoProfileInfo::Ruler},
                           {"LEFTBAR", &TMain::MemoProfileInfo::Leftbar},
                           {"SELECTION", &TMain::MemoProfileInfo::Selection}};
// Only fColor is read and written for these; a missing key loads as clGray, and their BkColor is
// never touched here.
const TPairKey kMarks[] = {{"EOF", &TMain::MemoProfileInfo::EofMark},
                           {"RETURN", &TMain::MemoProfileInfo::RetMark},
                           {"UNDERLINE", &TMain::MemoProfileInfo::Underline},
                           {"DBSPACE", &TMain::MemoProfileInfo::DBSpaceMark},
                           {"SPACE", &TMain::MemoProfileInfo::SpaceMark},
                           {"TAB", &TMain::MemoProfileInfo::TabMark}};

// Copies all three parts of a style into a lexer colour; a null target is skipped, so
// ApplyMemoProfile can pass whatever the lexer returns.
void Put(TLexerColor* Target, const TMain::TokenStyle& S)
{
    if (!Target) return;
    Target->SetColor(S.Color);
    Target->SetBkColor(S.BkColor);
    Target->SetStyle(S.Style);
}

}  // namespace

// The defaults start from a default-constructed TokenStyle and are replaced by the kClasses entry
// whose section matches case-insensitively; for example, a "tag" section with no Bold key still
// comes out bold, from TAG's fsBold.
void TMain::ReadTokenStyle(TIniFile& Ini, const AnsiString& Section, TokenStyle& Style)
{
    TokenStyle d;
    for (const TClassDefault& c : kClasses)
        if (AnsiSameText(Section, c.Section)) d = c.Style;
    Style.Color = Ini.ReadInteger(Section, "fColor", d.Color);
    Style.BkColor = Ini.ReadInteger(Section, "bColor", d.BkColor);
    // Style is rebuilt only from the three keys below, so bits held by an earlier value do not
    // survive.
    Style.Style = 0;
    const struct {
        const char* Key;
        TFontStyles Bit;
    } bits[] = {{"Underline", fsUnderline}, {"Italic", fsItalic}, {"Bold", fsBold}};
    // Each key defaults to 1 when the class default has that bit: URL with no Underline key gets
    // fsUnderline, while an explicit Underline=0 clears it.
    for (const auto& b : bits)
        if (Ini.ReadInteger(Section, b.Key, (d.Style & b.Bit) ? 1 : 0) != 0) Style.Style |= b.Bit;
}

void TMain::LoadMemoProfile(MemoProfileInfo& Info, TStrings* Words, const AnsiString& Path)
{
    {
        // The inner block ends this TIniFile's life before ReadIniList opens the same path.
        TIniFile ini(Path);
        // Only the name part is kept; ApplyMemoProfile shows it without its extension in the
        // status bar.
        Info.FileName = ExtractFileName(Path);
        for (const TPairKey& p : kPairs) {
            (Info.*p.Field).Color = ini.ReadInteger(p.Section, "fColor", clNone);
            (Info.*p.Field).BkColor = ini.ReadInteger(p.Section, "bColor", clNone);
        }
        for (const TPairKey& m : kMarks) (Info.*m.Field).Color = ini.ReadInteger(m.Section, "fColor", clGray);
        // 12 is the length of kClasses and of ClassField's table.
        for (int i = 0; i < 12; ++i) ReadTokenStyle(ini, kClasses[i].Section, *ClassField(Info, i));
    }
    // A null Words loads only the colours and leaves the reserved words alone.
    if (Words) {
        try {
            ReadIniList(Path, "RESERVEWORD", Words);
        } catch (const EConvertError&) {
            // A broken count reads as no reserved words, like any unreadable value.
        }
    }
}

// Each style bit is written as 0 or 1 under the same keys ReadTokenStyle reads, so a saved style
// reads back unchanged.
void TMain::WriteTokenStyle(TIniFile& Ini, const AnsiString& Section, TColor Color, TColor BkColor, TFontStyles Style)
{
    Ini.WriteInteger(Section, "fColor", static_cast<int>(Color));
    Ini.WriteInteger(Section, "bColor", static_cast<int>(BkColor));
    Ini.WriteInteger(Section, "Underline", (Style & fsUnderline) ? 1 : 0);
    Ini.WriteInteger(Section, "Italic", (Style & fsItalic) ? 1 : 0);
    Ini.WriteInteger(Section, "Bold", (Style & fsBold) ? 1 : 0);
}

// Mirrors LoadMemoProfile key for key; the marks' background colours are not written, just as they
// are not read.
void TMain::SaveMemoProfile(const MemoProfileInfo& Info, TStrings* Words, const AnsiString& Path)
{
    {
        // As in LoadMemoProfile, the INI object is gone before WriteIniList opens the file.
        TIniFile ini(Path);
        for (const TPairKey& p : kPairs) {
            ini.WriteInteger(p.Section, "fColor", static_cast<int>((Info.*p.Field).Color));
            ini.WriteInteger(p.Section, "bColor", static_cast<int>((Info.*p.Field).BkColor));
        }
        for (const TPairKey& m : kMarks) ini.WriteInteger(m.Section, "fColor", static_cast<int>((Info.*m.Field).Color));
        for (int i = 0; i < 12; ++i) {
            const TokenStyle& s = ClassField(Info, i);
            WriteTokenStyle(ini, kClasses[i].Section, s.Color, s.BkColor, s.Style);
        }
    }
    // The list is written with its full count, after the colour sections.
    if (Words) WriteIniList(Path, "RESERVEWORD", Words, Words->Count());
}

void TMain::ApplyMemoProfile(const MemoProfileInfo& Info, TStrings* Words)
{
    // BASE gives the editor's own font colour, background and font style, not a lexer colour.
    Memo->Font()->SetColor(Info.Base.Color);
    Memo->SetColor(Info.Base.BkColor);
    Memo->Font()->SetStyle(Info.Base.Style);
    Put(HTMLLexer->Reserve(), Info.Reserved);
    Memo->Ruler()->SetColor(Info.Ruler.Color);
    Memo->Ruler()->SetBkColor(Info.Ruler.BkColor);
    // The ruler's mark takes the ruler's background colour.
    Memo->Ruler()->SetMarkColor(Info.Ruler.BkColor);
    Memo->Leftbar()->SetColor(Info.Leftbar.Color);
    Memo->Leftbar()->SetBkColor(Info.Leftbar.BkColor);
    Memo->Marks()->EofMark()->SetColor(Info.EofMark.Color);
    Memo->Marks()->RetMark()->SetColor(Info.RetMark.Color);
    Memo->Marks()->Underline()->SetColor(Info.Underline.Color);
    Memo->ExMarks()->DBSpaceMark()->SetColor(Info.DBSpaceMark.Color);
    Memo->ExMarks()->SpaceMark()->SetColor(Info.SpaceMark.Color);
    Memo->ExMarks()->TabMark()->SetColor(Info.TabMark.Color);
    Memo->View()->Colors()->Select()->SetColor(Info.Selection.Color);
    Memo->View()->Colors()->Select()->SetBkColor(Info.Selection.BkColor);
    Put(HTMLLexer->TagColor(), Info.Tag);
    Put(HTMLLexer->TagElement(), Info.Element);
    Put(HTMLLexer->TagAttribute(), Info.Attribute);
    // Attribute values share the Attribute style; the Value class goes to the lexer's string
    // colour below.
    Put(HTMLLexer->TagAttributeValue(), Info.Attribute);
    Put(HTMLLexer->Str(), Info.Value);
    TLexerBracketCollection* brackets = HTMLLexer->Brackets();
    // An index beyond the bracket collection's count is skipped, so a lexer with fewer brackets
    // keeps its own colours for them.
    auto bracket = [&](int I, const TokenStyle& S) {
        if (I < brackets->Count()) Put(static_cast<TLexerColorItem*>(brackets->Items(I))->ItemColor(), S);
    };
    bracket(2, Info.MKakko);
    // Brackets 0 and 1 both take the Comment style; 2 is MKakko, 3 PHP and 4 JSP.
    bracket(0, Info.Comment);
    bracket(1, Info.Comment);
    bracket(3, Info.Php);
    bracket(4, Info.Jsp);
    Put(HTMLLexer->Url(), Info.Url);
    Put(HTMLLexer->Mail(), Info.Mail);
    // The reserved-word list is replaced only when Words is given.
    if (Words) HTMLLexer->ReserveWordList()->SetText(Words->Text());
    Memo->Invalidate();
    MemoResize(Memo);
    const AnsiString ext = ExtractFileExt(Info.FileName);
    // Status panel 1 shows the profile name without its extension: "標準.editor" minus ".editor"
    // gives "標準".
    SetStatusText(1, Info.FileName.substr(0, Info.FileName.size() - ext.size()));
}

// Name is a file name inside the program folder.
void TMain::LoadEditorProfile(const AnsiString& Name)
{
    TStringList words;
    MemoProfileInfo info;
    AnsiString name = Name;
    const AnsiString path = ProgramFolder() + PathDelim + name;
    // An empty name or a file that does not exist switches to the fallback; reading from it gives
    // each key's default, and saving then writes those defaults out.
    if (name.empty() || !FileExists(path)) {
        name = kFallbackProfile;
        const AnsiString fallback = ProgramFolder() + PathDelim + name;
        LoadMemoProfile(info, &words, fallback);
        try {
            SaveMemoProfile(info, &words, fallback);
        } catch (const EIniFileException&) {
            // An unwritable program folder is reported once elsewhere; the defaults apply anyway.
        }
    } else {
        LoadMemoProfile(info, &words, path);
    }
    ApplyMemoProfile(info, &words);
    try {
        // Records the name actually applied, which is the fallback's name when it was substituted.
        WriteIniString("Kelvadore.ini", "EDITOR", "ActiveFile", name);
    } catch (const EIniFileException&) {
        // As above: the profile is in use; only its name is not remembered.
    }
    MemoResize(Memo);
}

// Returns at once if either editor is null; otherwise the target takes the source's display
// settings one by one.
void TMain::CopyEditorSettings(TEditor* Source, TEditor* Target)
{
    if (!Source || !Target) return;
    Target->SetColor(Source->Color());
    Target->Font()->SetColor(Source->Font()->Color());
    Target->Font()->SetName(Source->Font()->Name());
    Target->Font()->SetSize(Source->Font()->Size());
    Target->Imagebar()->SetVisible(Source->Imagebar()->Visible());
    TEditorLeftbar *sl = Source->Leftbar(), *tl = Target->Leftbar();
    tl->SetBkColor(sl->BkColor());
    tl->SetColor(sl->Color());
    tl->SetColumn(sl->Column());
    tl->SetEdge(sl->Edge());
    tl->SetRightMargin(sl->RightMargin());
    tl->SetShowNumber(sl->ShowNumber());
    tl->SetVisible(sl->Visible());
    tl->SetZeroBase(sl->ZeroBase());
    tl->SetZeroLead(sl->ZeroLead());
    Target->Margin()->SetLeft(Source->Margin()->Left());
    Target->Margin()->SetCharacter(Source->Margin()->Character());
    Target->Margin()->SetLine(Source->Margin()->Line());
    TEditorMarks *sm = Source->Marks(), *tm = Target->Marks();
    // Pointers to the three mark accessors let one loop copy each mark's colour and visibility.
    for (auto mark : {&TEditorMarks::EofMark, &TEditorMarks::RetMark, &TEditorMarks::Underline}) {
        (tm->*mark)()->SetColor((sm->*mark)()->Color());
        (tm->*mark)()->SetVisible((sm->*mark)()->Visible());
    }
    Target->Ruler()->SetBkColor(Source->Ruler()->BkColor());
    Target->Ruler()->SetColor(Source->Ruler()->Color());
    Target->Ruler()->SetEdge(Source->Ruler()->Edge());
    Target->Ruler()->SetVisible(Source->Ruler()->Visible());
    Target->SetWordWrap(Source->WordWrap());
    Target->WrapOption()->SetWrapByte(Source->WrapOption()->WrapByte());
}

// Forwards to the owning main window.
void TAppInfo::LoadEditorProfile(const AnsiString& Name) { FOwner->LoadEditorProfile(Name); }

// The copy needs no window state, so it calls TMain's member through the class.
void TAppInfo::CopyEditorSettings(TEditor* Source, TEditor* Target) { TMain::CopyEditorSettings(Source, Target); }
