// Characters whose second byte is an ASCII character (ソ 83 5C, ポ 83 7C, マ 83 7D, ゼ 83 5D, ボ 83 7B, 表 95 5C, ー 81 5B) give the script engine the same results as a neutral one.
#include "script/KvsTesting.h"

#include "script/KvsText.h"
#include "vcl/Menus.h"

namespace {

// ア (83 41) first: every other character must give what it gives.
const char* const Characters[] = {"\x83\x41", "\x83\x5C", "\x83\x7C", "\x83\x7D", "\x83\x5D", "\x83\x7B", "\x95\x5C", "\x81\x5B", "\x81\x7C"};

// Replaces each "@" of a pattern by the character.
AnsiString With(const AnsiString& Pattern, const AnsiString& C)
{
    AnsiString out;
    for (char ch : Pattern) {
        if (ch == '@') out += C;
        else out += ch;
    }
    return out;
}

using KvsTrailByteTest = KvsTest;

TEST_F(KvsTrailByteTest, MenuSectionsConditionsAndTargetsKeepTheirCharacters)
{
    for (const char* c : Characters) {
        SCOPED_TRACE(testing::PrintToString(AnsiString(c)));
        Dir.Write("kvs/t.kvm", With("[M]\r\n#!START\r\n#=AddMenu(@ップ)\r\n#=AddMenuIf($t == @|@ップ|NONE)\r\n"
                                    "#=AddMenuIf($t == x@|NONE|t.kvm->@ップ)\r\n#@,*\r\n##=AddMenu(@ップ)\r\n#!END\r\n"
                                    "[@ップ]\r\n#!START\r\n#&$t == @\r\n#@|@,Note(@|@)\r\n#!END\r\n#!START\r\n#wrong\r\n#!END\r\n", c));
        std::filesystem::remove(Dir.Path() + "kvs/ErrorLog.txt");
        Kvs->SetVariable("$t", c);
        auto* target = new TMenuItem(Main);
        Kvs->CreateMenu(target, "t.kvm", "M");
        ASSERT_EQ(target->Count(), 4);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(target->Items(i)->Caption(), With("@|@", c)) << i;
            EXPECT_EQ(Kvs->MenuCommands[static_cast<size_t>(-target->Items(i)->Tag)].Text, With("Note(@|@)", c)) << i;
        }
        target->Items(3)->Click();
        EXPECT_EQ(target->Items(3)->Caption(), c);
        ASSERT_EQ(target->Items(3)->Count(), 2);  // the placeholder and the section's item
        EXPECT_EQ(target->Items(3)->Items(1)->Caption(), With("@|@", c));
        EXPECT_EQ(Log(), "");
        delete target;
    }
}

TEST_F(KvsTrailByteTest, WrittenLineBreaksAreFoundByCharacter)
{
    for (const char* c : Characters) {
        SCOPED_TRACE(testing::PrintToString(AnsiString(c)));
        // "\r\n" written after the character, and the character's own second byte before "r\n".
        EXPECT_EQ(kvs::WrittenLineBreaks(With("@\\r\\nX", c)), With("@\r\nX", c));
        EXPECT_EQ(kvs::WrittenLineBreaks(With("@r\\nX", c)), With("@r\\nX", c));
        Boxes.clear();
        Run(With("$a = MessageBox(@r\\nX, T, MB_INFO, MB_OK)\n", c));
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, With("@r\\nX\r\n", c));
        // Conditions and arguments split at "&&", "||" and "," by character too.
        Kvs->SetVariable("$t", c);
        EXPECT_TRUE(Kvs->EvaluateCondition(With("$t == @ || 1 == 2", c), true));
        EXPECT_TRUE(Kvs->EvaluateCondition(With("@| == @| && $t inc @", c), true));
        std::vector<AnsiString> args;
        TKvsScript::SplitArguments(With("@|,@", c), "||", args);
        EXPECT_EQ(args, std::vector<AnsiString>{With("@|,@", c)});
    }
}

}  // namespace
