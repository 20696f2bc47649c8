// Shared test fixtures.
#include "support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include <gtest/gtest.h>

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "win/ImagePlugins.h"

void EnsureApplication()
{
    static TApplication* app = nullptr;
    if (app) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform keeps its dialogs' states (a file list's columns, ...) in the user's settings:
    // each test run keeps its own, so that no run depends on what an earlier one left there.
    static TempDir config;
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    app = new TApplication();  // lives for the whole test run
    static int argc = 1;
    static char arg0[] = "kelvadore-test";
    static char* argv[] = {arg0, nullptr};
    app->Initialize(argc, argv);
    // A plug-in host that is slow to start, on a busy machine, is no fault: the plug-ins have the
    // safety net as their time limit. Tests of a plug-in that hangs set a short one meanwhile.
    SetImagePluginTimeout(SafetyNetMs);
    // No test may wait on a real modal box: one that nobody expected fails the test instead.
    app->MessageBoxHandler = [](const AnsiString& Text, const AnsiString& Caption, int) {
        ADD_FAILURE() << "unexpected message box \"" << Caption << "\": " << Text;
        return 2;  // IDCANCEL
    };
}

namespace {

// Every test executable gets the offscreen application before its first test, since editors and
// other controls are windows.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnsureApplication(); }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

TempDir::TempDir()
{
    char tmpl[] = "/tmp/kelvadore-test-XXXXXX";
    const char* p = mkdtemp(tmpl);
    FPath = AnsiString(p ? p : "/tmp") + "/";
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
}

AnsiString TempDir::Write(const AnsiString& name, const std::string& bytes) const
{
    std::ofstream out(FPath + name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return FPath + name;
}

std::string TempDir::Read(const AnsiString& name) const
{
    std::ifstream in(FPath + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TMessageBoxRecorder::TMessageBoxRecorder(int AAnswer) : Answer(AAnswer)
{
    EnsureApplication();
    FPrevious = Application->MessageBoxHandler;
    Application->MessageBoxHandler = [this](const AnsiString& Text, const AnsiString& Caption, int Flags) {
        Boxes.push_back({Text, Caption, Flags});
        if (OnBox) OnBox(Boxes.back());
        if (Answers.empty()) return Answer;
        const int a = Answers.front();
        Answers.pop_front();
        return a;
    };
}

TMessageBoxRecorder::~TMessageBoxRecorder() { Application->MessageBoxHandler = FPrevious; }

bool ProcessUntil(const std::function<bool()>& Done)
{
    const uint64_t end = GetTickCount64() + SafetyNetMs;
    while (!Done()) {
        if (GetTickCount64() >= end) return false;
        Application->ProcessMessages();
        usleep(1000);
    }
    return true;
}

namespace {

// Takes the marks ProcessPending posts; lives for the whole test run, a window of no form.
class TPendingMark : public TPanel {
public:
    TPendingMark() : TPanel(nullptr) {}
    static constexpr UINT WM_MARK = WM_USER + 0x3A7;
    int Posted = 0, Seen = 0;
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == WM_MARK) ++Seen;
        else TPanel::Dispatch(Message);
    }
};

}  // namespace

void ProcessPending()
{
    EnsureApplication();
    static TPendingMark* mark = new TPendingMark;
    // A posted message is handled after whatever was queued before it.
    const int posted = ++mark->Posted;
    PostMessage(mark->Handle(), TPendingMark::WM_MARK, 0, 0);
    ProcessUntil([posted] { return mark->Seen >= posted; });
}

MainFormScope::MainFormScope(TForm* Form) : Previous(Application->MainForm()) { Application->SetMainForm(Form); }

MainFormScope::~MainFormScope() { Application->SetMainForm(Previous); }

ModalScope::ModalScope(std::function<int(TForm*)> Handler) : Previous(ShowModalHandler)
{
    ShowModalHandler = std::move(Handler);
}

ModalScope::~ModalScope() { ShowModalHandler = Previous; }

TMenuItem* OpenMenuItem(TMenuItem* Parent, const AnsiString& Caption)
{
    for (int i = 0; i < Parent->Count(); ++i) {
        TMenuItem* m = Parent->Items(i);
        if (m->Caption() != Caption) continue;
        if (m->Count() > 0 && m->OnClick) m->Click();
        return m;
    }
    return nullptr;
}

void RecordKeyEvents(TWinControl* Control, std::vector<std::string>& Seen)
{
    const TKeyEvent down = Control->OnKeyDown, up = Control->OnKeyUp;
    const TKeyPressEvent press = Control->OnKeyPress;
    Control->OnKeyDown = [&Seen, down](TObject* Sender, WORD& Key, TShiftState Shift) {
        Seen.push_back("down " + std::to_string(Key));
        if (down) down(Sender, Key, Shift);
    };
    Control->OnKeyUp = [&Seen, up](TObject* Sender, WORD& Key, TShiftState Shift) {
        Seen.push_back("up " + std::to_string(Key));
        if (up) up(Sender, Key, Shift);
    };
    Control->OnKeyPress = [&Seen, press](TObject* Sender, char& Key) {
        Seen.push_back(std::string("char ") + Key);
        if (press) press(Sender, Key);
    };
}
