// The typing aids and the general settings dialog in the shown main window: key assist's key-up with 20,000 words, smart edit opening in the middle of a 5 MB page and listing the classes of a 1 MB sheet, and the dialog opened from the Option menu.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "BenchDoc.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "css/Tkeyassist.h"
#include "css/Tsmartedit.h"
#include "editor/VEditor.h"
#include "settings/UEnvironmentOption.h"
#include "vcl/StdCtrls.h"
#include "win/SendInput.h"

namespace {

// 20,000 distinct words of 4 to 15 letters; about 30 begin with any two letters.
std::string MakeWords()
{
    std::string out;
    unsigned seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        std::string w(1, static_cast<char>('a' + i % 26));
        w += static_cast<char>('a' + (i / 26) % 26);
        const int n = 2 + static_cast<int>((seed >> 16) % 12);
        for (int k = 0; k < n; ++k) w += static_cast<char>('a' + ((seed >> (k % 16)) + k * 7 + i) % 26);
        out += w + std::to_string(i) + "\r\n";
    }
    return out;
}

struct TTypingScene {
    std::string Folder = "/tmp/kelvadore-bench-typing";
    TMain* Main = nullptr;
    int TagOffset = 0;  // the caret inside the tag in the middle of the page

    TTypingScene()
    {
        EnsureBenchApplication();
        MakeBenchProgramFolder(Folder);
        std::ofstream(Folder + "/assist.dat", std::ios::binary) << MakeWords();
        SetProgramFolder(Folder);
        Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDOK; };
        Main = new TMain(nullptr);
        Main->SetBounds(0, 0, 1000, 800);
        Main->Show();
        std::string doc = MakeBenchDocument(5u << 20);
        const size_t middle = doc.find("\r\n", doc.size() / 2) + 2;
        const std::string tag = "<TABLE BORDER=\"1\" WIDTH=\"100%\">\r\n";
        doc.insert(middle, tag);
        TagOffset = static_cast<int>(middle + tag.find(">"));
        Main->Memo->Lines()->SetTextStr(doc);
        Main->Memo->SetFocus();
        for (int i = 0; i < 20; ++i) Application->ProcessMessages();
    }
};

TTypingScene& Scene()
{
    static TTypingScene* s = new TTypingScene;
    return *s;
}

// A key-up after two typed letters: the words that begin with them are found among 20,000,
// listed, the list placed under the caret and shown. The list is hidden again outside the
// timing.
void BM_KeyAssistKeyUp(benchmark::State& state)
{
    TTypingScene& s = Scene();
    TMain* m = s.Main;
    m->Memo->SetSelStart(s.TagOffset + 3);  // after a line end: the text before the caret is "\r\n"
    m->Memo->SetSelText("bo");
    int shown = 0;
    for (auto _ : state) {
        SimulateKey(m->Memo, false, 'O', 0);
        state.PauseTiming();
        shown = m->KeyAssist->List()->Items()->Count();
        m->KeyAssist->Hide();
        state.ResumeTiming();
    }
    m->Memo->Undo();
    state.counters["words_listed"] = shown;
    state.counters["words"] = static_cast<double>(m->KeyAssist->Words().size());
}
BENCHMARK(BM_KeyAssistKeyUp)->Unit(benchmark::kMicrosecond);

// The key-up of a third letter narrowing the open list by "contains".
void BM_KeyAssistNarrow(benchmark::State& state)
{
    TTypingScene& s = Scene();
    TMain* m = s.Main;
    m->Memo->SetSelStart(s.TagOffset + 3);
    m->Memo->SetSelText("b");
    for (auto _ : state) {
        state.PauseTiming();
        m->Memo->SetSelText("o");
        SimulateKey(m->Memo, false, 'O', 0);
        m->Memo->SetSelText("a");
        state.ResumeTiming();
        SimulateKey(m->Memo, false, 'A', 0);
        state.PauseTiming();
        m->KeyAssist->Hide();
        m->Memo->Undo();
        m->Memo->Undo();
        state.ResumeTiming();
    }
    m->Memo->Undo();
}
// A fixed count: the untimed typing and undoing around each key-up repaints rows in the middle of
// the page, which can take milliseconds, and the paused time does not end a run.
BENCHMARK(BM_KeyAssistNarrow)->Unit(benchmark::kMicrosecond)->Iterations(300);

// Ctrl+Space just before the ">" of a TABLE tag in the middle of a 5 MB page: the tag and its
// attributes' values read around the caret, the list filled, placed and shown.
void BM_SmartEditOpenIn5MB(benchmark::State& state)
{
    TTypingScene& s = Scene();
    TMain* m = s.Main;
    bool opened = false;
    for (auto _ : state) {
        state.PauseTiming();
        m->Memo->SetSelStart(s.TagOffset);
        state.ResumeTiming();
        SimulateKeyStroke(m->Memo, VK_SPACE, ssCtrl, " ");
        state.PauseTiming();
        opened = m->SmartEdit->Showing();
        m->SmartEdit->Hide();
        state.ResumeTiming();
    }
    state.counters["opened"] = opened;
}
BENCHMARK(BM_SmartEditOpenIn5MB)->Unit(benchmark::kMicrosecond);

// Space after "<td" typed on the line after the TABLE tag in the middle of the 5 MB page: the
// typing aid checks that the "<" begins a tag once the tag is closed, completes it and opens its
// list. The typed text goes again outside the timing.
void BM_SmartEditCompleteIn5MB(benchmark::State& state)
{
    TTypingScene& s = Scene();
    TMain* m = s.Main;
    const int at = s.TagOffset + 3;  // after the tag's ">" and its line end
    bool opened = false;
    for (auto _ : state) {
        state.PauseTiming();
        const int size = m->Memo->ListStore()->TextLength();
        m->Memo->SetSelStart(at);
        m->Memo->SetSelText("<td\r\n");
        m->Memo->SetSelStart(at + 3);
        state.ResumeTiming();
        SimulateKeyStroke(m->Memo, VK_SPACE, 0, " ");
        state.PauseTiming();
        opened = m->SmartEdit->Showing();
        m->SmartEdit->Hide();
        m->Memo->SetSelStart(at);
        m->Memo->SetSelLength(m->Memo->ListStore()->TextLength() - size);
        m->Memo->SetSelText("");
        state.ResumeTiming();
    }
    state.counters["opened"] = opened;
}
BENCHMARK(BM_SmartEditCompleteIn5MB)->Unit(benchmark::kMicrosecond);

// The Option menu's general settings: the dialog made, every page filled from the settings
// file and the lists (the 20,000 words of assist.dat among them), shown, closed and deleted,
// then key assist and smart edit reloaded.
void BM_EnvironmentDialogOpen(benchmark::State& state)
{
    TTypingScene& s = Scene();
    ShowModalHandler = [](TForm*) { return int(mrCancel); };
    // The events the benchmarks before left posted: every widget deleted searches the queue.
    Application->ProcessMessages();
    for (auto _ : state) {
        s.Main->OptionEnvironmentClick(nullptr);
        // What the dialog posted (its deletion, the repaints) is handled, as the program's loop does.
        Application->ProcessMessages();
    }
    ShowModalHandler = nullptr;
}
BENCHMARK(BM_EnvironmentDialogOpen)->Unit(benchmark::kMillisecond);

// Choosing CLASS in a P tag of a page that links a 1 MB style sheet: the page and the sheet
// scanned for the classes of P and those without an element, and the value list shown.
void BM_SmartEditClassValues(benchmark::State& state)
{
    TTypingScene& s = Scene();
    TMain* m = s.Main;
    std::string sheet;
    for (int i = 0; sheet.size() < (1u << 20); ++i)
        sheet += (i % 3 == 0 ? "p.c" : i % 3 == 1 ? "div.c" : ".c") + std::to_string(i) + " { color: #" +
                 std::to_string(100000 + i % 900000) + "; margin: 0 }\r\n";
    std::ofstream(s.Folder + "/big.css", std::ios::binary) << sheet;
    const std::string page = "<LINK REL=\"stylesheet\" HREF=\"big.css\">\r\n<P>\r\n";
    std::ofstream(s.Folder + "/page.htm", std::ios::binary) << page;
    m->AppInfo->OpenFile(s.Folder + "/page.htm", true);
    const int inside = static_cast<int>(page.find("<P>") + 2);
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m->Memo->SetSelStart(inside);
        SimulateKeyStroke(m->Memo, VK_SPACE, ssCtrl, " ");
        TListBox* list = m->SmartEdit->List();
        for (int i = 0; i < list->Items()->Count(); ++i)
            if (list->Items()->Get(i) == "CLASS") list->SetItemIndex(i);
        state.ResumeTiming();
        SimulateKeyStroke(m->Memo, VK_RETURN, 0, "\r");
        state.PauseTiming();
        listed = list->Items()->Count();
        m->SmartEdit->Hide();
        state.ResumeTiming();
    }
    state.counters["classes_listed"] = listed;
}
BENCHMARK(BM_SmartEditClassValues)->Unit(benchmark::kMillisecond);

}  // namespace
