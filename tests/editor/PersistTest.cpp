// Published properties: the walk, copying by name, and a component's settings in an INI file.
#include <gtest/gtest.h>

#include "editor/HTMLLexer.h"
#include "editor/vStreamUtils.h"
#include "support/TestSupport.h"
#include "vcl/IniFiles.h"

namespace {

// Builds n distinct test bytes from i * 7 + 1, wrapping past 255 through the char cast, so that
// runs longer than one stored line are easy to tell apart.
AnsiString Bytes(int n)
{
    AnsiString s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(i * 7 + 1);
    return s;
}

// Rewinds the memory stream before handing it over, so IniWriteStream stores every byte under
// section S and key prefix K rather than none from the end.
void WriteBytes(const AnsiString& bytes, const AnsiString& file)
{
    TMemoryStream m;
    m.WriteBuffer(bytes.data(), static_cast<long>(bytes.size()));
    m.SetPosition(0);
    IniWriteStream(&m, file, "S", "K");
}

// Reads the stored stream back into a fresh memory stream and copies exactly Size() bytes out of
// it.
AnsiString ReadBytes(const AnsiString& file)
{
    TMemoryStream m;
    IniReadStream(&m, file, "S", "K");
    return AnsiString(m.Memory(), static_cast<size_t>(m.Size()));
}

TEST(StreamUtils, StreamsAreHexLinesOf32BytesAndShrinkingDeletesSurplusKeys)
{
    TempDir dir;
    const AnsiString file = dir.File("store.ini");
    // 33 bytes need two lines: K_c holds the line count, K_d0 the first 32 bytes as 64 hex digits,
    // K_d1 the one byte left over.
    WriteBytes(Bytes(33), file);
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("S", "K_c", ""), "2");
    EXPECT_EQ(ini.ReadString("S", "K_d0", "").size(), 64u);
    EXPECT_EQ(ini.ReadString("S", "K_d1", ""), "E1");  // byte 32: 32 * 7 + 1 = 225
    EXPECT_EQ(ReadBytes(file), Bytes(33));

    // Rewriting with only 10 bytes drops the count to one and must delete K_d1, which would
    // otherwise be left behind.
    WriteBytes(Bytes(10), file);
    EXPECT_EQ(ini.ReadString("S", "K_c", ""), "1");
    EXPECT_FALSE(ini.ValueExists("S", "K_d1"));
    EXPECT_EQ(ReadBytes(file), Bytes(10));

    // An empty stream leaves no key at all in the section, the count key included.
    WriteBytes("", file);
    TStringList keys;
    ini.ReadSection("S", &keys);
    EXPECT_EQ(keys.Count(), 0);
    EXPECT_EQ(ReadBytes(file), "");
}

TEST(StreamUtils, MalformedDigitsReadAsZeroAndAnOddDigitAlone)
{
    TStringList lines;
    // "41" reads as 'A', the malformed pair "zz" as a zero byte, and the trailing lone digit "4"
    // as byte 0x04.
    lines.Add("41zz4");
    TMemoryStream m;
    StringsToStream(&lines, &m);
    EXPECT_EQ(AnsiString(m.Memory(), static_cast<size_t>(m.Size())), AnsiString("A\0\x04", 3));
}

TEST(StoreComponent, TokenizerSettingsSurviveTheIniFile)
{
    TempDir dir;
    const AnsiString file = dir.File("lexer.ini");
    auto saved = MakeObject<THTMLLexer>(nullptr);
    ConfigureMainHTMLLexer(saved.get());
    saved->Brackets()->Brackets(4)->SetLeftBracket("表\\n");  // a trail byte 0x5C and a backslash
    saved->Brackets()->Brackets(4)->ItemColor()->SetStyle(fsItalic);
    TStringList words;
    words.Add("TABLE");
    words.Add("漢字");
    saved->SetReserveWordList(&words);
    saved->WriteIni(file, "HTML", "Lexer");

    auto loaded = MakeObject<THTMLLexer>(nullptr);
    int calls = 0;
    // Counts change notifications, so the test can see that ReadIni announces what it loaded.
    struct L {
        int* Calls;
        void Changed(TObject*) { ++*Calls; }
    } listener{&calls};
    loaded->NotifyEventList()->Add(TNotifyMethod::Bind(&listener, &L::Changed));
    loaded->ReadIni(file, "HTML", "Lexer");
    EXPECT_GT(calls, 0);

    TStringList a, b;
    // Comparing the full property texts of both lexers checks every published setting at once, not
    // only the ones asserted below.
    WritePropertiesText(saved.get(), &a);
    WritePropertiesText(loaded.get(), &b);
    EXPECT_EQ(b.Text(), a.Text());
    EXPECT_EQ(loaded->Brackets()->Count(), 5);
    EXPECT_EQ(loaded->Brackets()->Brackets(4)->LeftBracket(), "表\\n");
    EXPECT_TRUE(loaded->HasExt(".shtml"));
    EXPECT_EQ(loaded->ReserveWordList()->Count(), 2);
    EXPECT_EQ(loaded->Str()->Color(), 1749134);

    // Nothing stored under another name: the component stays as it is.
    auto untouched = MakeObject<THTMLLexer>(nullptr);
    // Nothing is stored under the name Other, so this lexer keeps its single default bracket item.
    untouched->ReadIni(file, "HTML", "Other");
    EXPECT_EQ(untouched->Brackets()->Count(), 1);
}

TEST(PropUtils, AssignPropertiesCopiesByNameAndKind)
{
    TLexerColor from, to;
    from.SetColor(clRed);
    from.SetStyle(fsBold);
    // Restricted to the integer kind, only Color is copied; Style, which is not of that kind,
    // stays 0.
    AssignProperties(&from, &to, {tkInteger});
    EXPECT_EQ(to.Color(), clRed);
    EXPECT_EQ(to.Style(), 0);
    AssignProperties(&from, &to, tkAny);
    EXPECT_EQ(to.Style(), fsBold);

    // Property names are matched without regard to case: "color" finds Color.
    EXPECT_EQ(GetOrdProp(&to, "color"), clRed);
    SetOrdProp(&to, "BkColor", clBlue);
    EXPECT_EQ(to.BkColor(), clBlue);
    // An unknown name throws, and so does reading an ordinal property through the string getter.
    EXPECT_THROW(GetOrdProp(&to, "Nothing"), EPropertyError);
    EXPECT_THROW(GetStrProp(&to, "Color"), EPropertyError);
}

TEST(PropUtils, ABrokenSettingsTextIsRefusedAndChangesNothing)
{
    // Counts larger than the lines that follow them, and more bracket items than a tokenizer
    // can hold: each must be refused quickly, with the tokenizer exactly as it was.
    auto lexer = MakeObject<THTMLLexer>(nullptr);
    ConfigureMainHTMLLexer(lexer.get());
    TStringList before;
    WritePropertiesText(lexer.get(), &before);
    // Fifteen bracket items, more than a tokenizer can hold, after a valid Str.Color line that
    // must not be applied either.
    AnsiString fifteen = "Brackets.Count=15\n";
    for (int i = 0; i < 15; ++i) fifteen += "Brackets[" + std::to_string(i) + "].LeftBracket=<" + std::to_string(i) + "\n";
    // Counts at the largest 64-bit value and at 2^31, one past the largest int, each followed by a
    // single item line.
    for (const std::string& text : {std::string("ReserveWordList.Count=9223372036854775807\nReserveWordList[0]=TABLE"),
                                   std::string("ReserveWordList.Count=2147483648\nReserveWordList[0]=TABLE"),
                                   std::string("Brackets.Count=9223372036854775807\nBrackets[0].LeftBracket=x"),
                                   std::string("Str.Color=255\n") + fifteen}) {
        TStringList lines;
        lines.SetText(text);
        EXPECT_THROW(ReadPropertiesText(&lines, lexer.get()), Exception) << text;
        TStringList after;
        WritePropertiesText(lexer.get(), &after);
        EXPECT_EQ(after.Text(), before.Text()) << text;
    }
}

TEST(StreamUtils, AStoredLineCountBeyondTheLinesPresentReadsWhatIsThere)
{
    TempDir dir;
    // The count claims 2147483647 lines, but only K_d0 is present; reading must stop at the lines
    // that exist.
    const AnsiString file = dir.Write("s.ini", "[S]\nX_c=2147483647\nX_d0=4142\n");
    TMemoryStream m;
    IniReadStream(&m, file, "S", "X");
    EXPECT_EQ(AnsiString(m.Memory(), static_cast<size_t>(m.Size())), "AB");
    // Writing over it removes the stored lines without walking the stored count.
    TMemoryStream one;
    one.WriteBuffer("C", 1);
    one.SetPosition(0);
    IniWriteStream(&one, file, "S", "X");
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("S", "X_c", ""), "1");
    // The single byte 'C' is stored as the hex digits 43 in a count of one.
    EXPECT_EQ(ini.ReadString("S", "X_d0", ""), "43");
}

}  // namespace
