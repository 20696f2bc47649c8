// The class finder on large sources: a refresh over a 1 MB linked sheet and over a 5 MB page with two sheets, a jump, and a rename written back into a 5 MB page.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "BenchDoc.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "css/Tclassfinder.h"
#include "editor/VEditor.h"
#include "script/Ucommonstrdlg.h"
#include "vcl/StdCtrls.h"

namespace {

const std::string kFolder = "/tmp/kelvadore-bench-classfinder";

TMain* ShowFinderMain()
{
    TMain* m = ShowBenchMain(kFolder);
    m->ShowExpansionPage(1);
    Application->ProcessMessages();
    return m;
}

// A sheet of Rules rules of about 50 bytes, one selector line each, in every kind the tree sorts.
void WriteSheet(const std::string& Name, int Rules)
{
    std::string sheet;
    const char* const kinds[] = {"div.box", "ul > li.item", "#nav", "p#main", "a:hover", "h1 em", "* html .x"};
    for (int i = 0; i < Rules; ++i)
        sheet += std::string(kinds[i % 7]) + std::to_string(i) + " {\r\n  color: #336699;\r\n}\r\n";
    std::ofstream(kFolder + "/" + Name, std::ios::binary) << sheet;
}

AnsiString WritePage(const std::string& Links, size_t Body)
{
    std::string page = "<HTML>\r\n<HEAD>\r\n" + Links + "<STYLE>\r\n.local { color: blue }\r\n#own { }\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n";
    page += MakeBenchDocument(Body);
    page += "</BODY>\r\n</HTML>\r\n";
    std::ofstream(kFolder + "/page.htm", std::ios::binary) << page;
    return kFolder + "/page.htm";
}

int CountNodes(TTreeView* Tree)
{
    int n = 0;
    for (TTreeNode* node = Tree->RootCount() ? Tree->Roots(0) : nullptr; node; node = node->GetNextVisible()) ++n;
    return n;
}

// A page linking a 1 MB sheet of 20,000 rules.
void BM_RefreshWith1MBSheet(benchmark::State& state)
{
    TMain* m = ShowFinderMain();
    WriteSheet("site.css", 20000);
    m->AppInfo->Activate(WritePage("<LINK REL=\"stylesheet\" HREF=\"site.css\">\r\n", 1000));
    for (auto _ : state) m->RefreshClassFinder();
    state.counters["nodes"] = CountNodes(m->ClassFinder->Tree);
    delete m;
}
BENCHMARK(BM_RefreshWith1MBSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

// A 5 MB active page with a STYLE block and two linked sheets.
void BM_RefreshOf5MBPage(benchmark::State& state)
{
    TMain* m = ShowFinderMain();
    WriteSheet("a.css", 2000);
    WriteSheet("b.css", 2000);
    m->AppInfo->Activate(WritePage("<LINK HREF=\"a.css\">\r\n<LINK HREF=\"b.css\">\r\n", 5u << 20));
    for (auto _ : state) m->RefreshClassFinder();
    state.counters["nodes"] = CountNodes(m->ClassFinder->Tree);
    delete m;
}
BENCHMARK(BM_RefreshOf5MBPage)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first rule node named Text.
TTreeNode* FindRule(TTreeView* Tree, const AnsiString& Text)
{
    for (TTreeNode* node = Tree->RootCount() ? Tree->Roots(0) : nullptr; node; node = node->GetNextVisible()) {
        const TClassFinder::TNodeInfo* info = TClassFinder::Info(node);
        if (info && info->Kind == TClassFinder::nkRule && node->Text() == Text) return node;
    }
    return nullptr;
}

// A jump to the page's own rule of a 5 MB page (the document is active: the selection and the
// caret scrolled into view).
void BM_JumpIn5MBPage(benchmark::State& state)
{
    TMain* m = ShowFinderMain();
    m->AppInfo->Activate(WritePage("", 5u << 20));
    LoadScannedDocument(m->Memo, m->Memo->Lines()->GetTextStr());
    m->RefreshClassFinder();
    m->ClassFinder->Tree->SetSelected(FindRule(m->ClassFinder->Tree, "own"));
    const int end = static_cast<int>(m->Memo->Lines()->GetTextStr().size()) - 2;
    for (auto _ : state) {
        state.PauseTiming();
        m->Memo->SetSelection(end, 0);  // the caret far from the rule: the jump scrolls
        state.ResumeTiming();
        m->ClassFinder->JumpToRule();
    }
    delete m;
}
BENCHMARK(BM_JumpIn5MBPage)->Unit(benchmark::kMillisecond)->Iterations(20);

// A rename answered at once and written into the 5 MB active page, with the refresh that ends it
// (one undo step, undone after each run).
void BM_RenameIn5MBPage(benchmark::State& state)
{
    TMain* m = ShowFinderMain();
    m->AppInfo->Activate(WritePage("", 5u << 20));
    ShowModalHandler = [](TForm* F) {
        auto* d = dynamic_cast<TCommonStrDlgForm*>(F);
        d->ValueBox->SetText(".renamed");
        dynamic_cast<TButton*>(d->FindComponent("Button1"))->Click();
        return mrNone;
    };
    for (auto _ : state) {
        state.PauseTiming();
        m->RefreshClassFinder();
        m->ClassFinder->Tree->SetSelected(FindRule(m->ClassFinder->Tree, "local"));
        state.ResumeTiming();
        m->ClassFinder->RenameSelector();
        state.PauseTiming();
        m->Memo->Undo();
        state.ResumeTiming();
    }
    ShowModalHandler = nullptr;
    delete m;
}
BENCHMARK(BM_RenameIn5MBPage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
