// The clipboard: text in code page 932 and the program's registered formats.
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "vcl/Clipbrd.h"

namespace {

TEST(ClipboardTest, TextRoundTripsInCodePage932)
{
    EnsureApplication();
    // The CR/LF pair and the tag-like text must come back byte for byte.
    Clipboard()->SetAsText("日本語 <b>テキスト</b>\r\n");
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard()->AsText(), "日本語 <b>テキスト</b>\r\n");
}

TEST(ClipboardTest, RegisteredFormatIdsAreStablePerName)
{
    const UINT box = RegisterClipboardFormat("Kelvadore Test Format");
    EXPECT_GE(box, 0xC000u);
    // Names match without regard to letter case, so this returns the same ID.
    EXPECT_EQ(RegisterClipboardFormat("kelvadore test FORMAT"), box);
    EXPECT_NE(RegisterClipboardFormat("Kelvadore Other Format"), box);
    EXPECT_EQ(GetClipboardFormatName(box), "Kelvadore Test Format");
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
}

TEST(ClipboardTest, OpenSessionPutsTextAndPrivateBytesTogether)
{
    EnsureApplication();
    const UINT box = RegisterClipboardFormat("Kelvadore Test Format");
    // The explicit length keeps the trailing NUL byte in the buffer.
    const AnsiString bytes("ab\r\n漢\r\n\0", 10);
    // The Open/Close session lets the text and the private bytes stand side by side.
    Clipboard()->Open();
    Clipboard()->SetAsText(bytes);
    Clipboard()->SetBuffer(box, bytes);
    Clipboard()->Close();
    EXPECT_TRUE(Clipboard()->HasFormat(box));
    EXPECT_EQ(Clipboard()->GetBuffer(box), bytes);
    // The text reading stops at the NUL, while the private format keeps all ten bytes.
    EXPECT_EQ(Clipboard()->AsText(), "ab\r\n漢\r\n");

    // Text put outside a session replaces everything: a plain text is no box any more.
    Clipboard()->SetAsText("plain");
    EXPECT_FALSE(Clipboard()->HasFormat(box));
    EXPECT_EQ(Clipboard()->GetBuffer(box), "");
}

}  // namespace
