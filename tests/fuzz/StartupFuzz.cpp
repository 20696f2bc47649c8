// Fuzz target: the program's own files as a start finds them: Kelvadore.ini, tabs.dat, the editor
// colour profile and the crash-restore records, each part of the input (parts end at a line
// "=====", and %P% stands for the program folder). The main window starts, offers and restores
// what the records name, shows itself within the screen, and closes.
#include <filesystem>
#include <memory>

#include "app/UFileRestoreWizard.h"
#include "app/UMain.h"
#include "fuzz/Fuzz.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/Windows.h"

namespace {

void WriteBytes(const std::string& Path, const std::string& Bytes)
{
    TFileStream(Path, fmCreate).WriteBuffer(Bytes.data(), static_cast<long>(Bytes.size()));
}

std::string WithFolder(std::string Text, const std::string& Folder)
{
    for (size_t p = Text.find("%P%"); p != std::string::npos; p = Text.find("%P%", p + Folder.size()))
        Text.replace(p, 3, Folder);
    return Text;
}

}  // namespace

void FuzzOne(const uint8_t* Data, size_t Size)
{
    static const bool ready = [] {
        // The sandbox first: a user namespace takes a process of one thread only.
        if (FuzzSandboxFolder().empty()) return false;
        EnsureFuzzApplication();
        // No question is answered Yes: nothing is ever saved over a file that the input names.
        Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return IDNO; };
        ShowModalHandler = [](TForm* Form) {
            if (auto* w = dynamic_cast<TFileRestoreWizardForm*>(Form)) {
                for (int i = 0; i < w->RestoreList->ItemCount(); ++i) w->RestoreList->Items(i)->SetSelected(true);
                for (int i = 0; i < 3; ++i) w->Next->Click();
            }
            return mrCancel;
        };
        SaveDialogHandler = [](TSaveDialog*) { return false; };
        Screen->SetSizeForTesting(1280, 800);
        return true;
    }();
    if (!ready) return;
    const std::string folder = FuzzSandboxFolder() + "/program";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    for (const char* sub : {"", "/kvs", "/Inspector", "/Temp"}) ForceDirectory(folder + sub);
    WriteBytes(folder + "/kvs/basic.kvs", "");
    WriteBytes(folder + "/Temp/1.tmp", "<p>one</p>\r\n");
    WriteBytes(folder + "/Temp/2.tmp", std::string("two\0\r\n", 6));

    const std::string input(reinterpret_cast<const char*>(Data), Size);
    const char* const names[] = {"/Kelvadore.ini", "/tabs.dat", "/標準.editor", "/Temp/Restore.dat"};
    size_t from = 0;
    for (const char* name : names) {
        const size_t cut = input.find("\n=====\n", from);
        const std::string part = input.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
        WriteBytes(folder + name, WithFolder(part, folder));
        if (cut == std::string::npos) break;
        from = cut + 7;
    }

    SetProgramFolder(folder);
    auto main = std::make_unique<TMain>(nullptr);
    main->Show();
    FUZZ_CHECK(main->Width() <= 1280 && main->Height() <= 800);
    FUZZ_CHECK(main->LeftPanel->Width() + main->ExpansionPanel->Width() <= 1280 * 2 / 3);
    FUZZ_CHECK(main->SensorPanel->Height() <= 400);
    main->Close();
    main.reset();
}
