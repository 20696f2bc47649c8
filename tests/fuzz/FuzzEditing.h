// What the editor fuzz targets share: an editor set up from input bytes, edits read from input
// bytes, and the check that rows and tokenizer states are those of a fresh load.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "editor/EditorLexer.h"
#include "editor/HTMLLexer.h"
#include "editor/RowTesting.h"
#include "editor/VEditor.h"
#include "fuzz/Fuzz.h"
#include "vcl/Forms.h"

// Two editors on one tokenizer: the one edited, and one that loads the same text afresh with a
// full scan to compare with.
struct TFuzzEditors {
    std::unique_ptr<THTMLLexer> Html;
    std::unique_ptr<TEditorLexer> Generic;
    std::unique_ptr<TEditor> Edited, Fresh;

    TFuzzEditors()
    {
        EnsureFuzzApplication();
        // A small display keeps the scanning limit near.
        Screen->SetSizeForTesting(800, 100);
        Html = MakeObject<THTMLLexer>(nullptr);
        ConfigureMainHTMLLexer(Html.get());
        Generic = MakeObject<TEditorLexer>(nullptr);
        Edited = MakeObject<TEditor>(nullptr);
        Fresh = MakeObject<TEditor>(nullptr);
        Fresh->Speed()->SetInitBracketsFull(true);
    }

    // Wrap settings and the tokenizer from the input. With Strings, the wrap rules' character
    // sets and the generic tokenizer's settings come from the input too.
    void Configure(TFuzzInput& In, bool Strings)
    {
        const uint8_t flags = In.Byte();
        for (TEditor* e : {Edited.get(), Fresh.get()}) e->SetWordWrap(false);
        TEditorWrapOption option;
        option.SetWrapByte(20 + In.Below(40));
        option.SetWordBreak(flags & 2);
        option.SetFollowRetMark(flags & 4);
        option.SetLeading(flags & 8);
        option.SetFollowPunctuation(flags & 16);
        TLexer* lexer = Html.get();
        if (Strings) {
            option.SetFollowStr(In.Bytes(In.Below(8)));
            option.SetLeadStr(In.Bytes(In.Below(8)));
            option.SetPunctuationStr(In.Bytes(In.Below(8)));
            if (flags & 32) {
                Generic->SetCommenter(In.Bytes(In.Below(4)));
                Generic->SetQuotation(In.Bytes(In.Below(3)));
                Generic->SetHexPrefix(In.Bytes(In.Below(3)));
                Generic->SetControlCode(flags & 64);
                Generic->SetMail(flags & 128);
                Generic->SetUrl(flags & 1);
                TLexerBracketCollection* brackets = Generic->Brackets();
                brackets->Clear();
                for (int i = In.Below(4); i > 0; --i) {
                    TLexerBracketItem* item = brackets->Add();
                    item->SetLeftBracket(In.Bytes(In.Below(4)));
                    item->SetRightBracket(In.Bytes(In.Below(4)));
                }
                lexer = Generic.get();
            }
        }
        const int tab = 2 + 2 * In.Below(4);
        for (TEditor* e : {Edited.get(), Fresh.get()}) {
            e->SetLexer(lexer);
            e->Caret()->SetTabSpaceCount(tab);
            e->WrapOption()->Assign(&option);
            e->SetWordWrap(flags & 1);
        }
    }

    // The edited rows and states are those of a fresh load of the same text.
    void CheckFresh()
    {
        Fresh->Lines()->SetTextStr(Edited->ListToStr());
        const std::vector<std::string> edited = RowStrings(*Edited->ListStore()), fresh = RowStrings(*Fresh->ListStore());
        if (edited != fresh) {
            for (const auto* rows : {&edited, &fresh}) {
                std::fprintf(stderr, rows == &edited ? "edited rows:\n" : "fresh rows:\n");
                for (const std::string& r : *rows) std::fprintf(stderr, "  [%s]\n", r.c_str());
            }
        }
        FUZZ_CHECK(edited == fresh);
        FUZZ_CHECK(FirstStaleState(*Edited, *Fresh) == -1);
    }

    // One edit read from the input: a row replacement checked against the spliced text, a
    // Lines operation, an undo or a redo.
    void Edit(TFuzzInput& In)
    {
        TEditorScreenStrings& s = *Edited->ListStore();
        const int op = In.Byte() % 8;
        const int n = s.GetCount();
        if (std::getenv("KV_FUZZ_TRACE")) {
            std::fprintf(stderr, "op %d on rows", op);
            for (const std::string& r : RowStrings(s)) std::fprintf(stderr, " [%s]", r.c_str());
            std::fprintf(stderr, "\n");
        }
        if (op < 4) {
            const int row = In.Below(n + 1);
            const int count = In.Below(std::min(4, n - row) + 1);
            const std::string text = In.Bytes(In.Below(24));
            const std::string old = Edited->ListToStr();
            const std::string expected =
                (count == 0 && text.empty())
                    ? old
                    : Normalized(old.substr(0, static_cast<size_t>(RowOffset(s, row))) + text +
                                 old.substr(static_cast<size_t>(RowOffset(s, row + count))));
            if (std::getenv("KV_FUZZ_TRACE")) std::fprintf(stderr, "  UpdateList(%d, %d, [%s])\n", row, count, text.c_str());
            s.UpdateList(row, count, text);
            FUZZ_CHECK(Edited->ListToStr() == expected);
        } else if (op == 4 && Edited->Lines()->GetCount() > 0) {
            Edited->Lines()->Put(In.Below(Edited->Lines()->GetCount()), In.Bytes(In.Below(16)));
        } else if (op == 5) {
            Edited->Lines()->Insert(In.Below(Edited->Lines()->GetCount() + 1), In.Bytes(In.Below(16)));
        } else if (op == 6) {
            Edited->Undo();
        } else {
            Edited->Redo();
        }
    }
};
