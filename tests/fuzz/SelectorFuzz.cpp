// Fuzz target: the selector, class, ID and script-function scanners over any document and any linked style sheet: what they list are trimmed selectors of the source, classes once each, IDs and functions of the shapes the rules give.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_set>

#include "editor/VEditor.h"
#include "fuzz/Fuzz.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

namespace {

// Holds a per-process scratch folder, a main editor and the HTML method object; the host's
// callbacks capture this, so the scanners see whatever Active and Editor hold when they run.
struct TSelectorScene {
    // The process ID in the name keeps the folders of processes running at the same time apart.
    std::string Folder = "/tmp/kelvadore-fuzz-selector-" + std::to_string(::getpid());
    std::unique_ptr<TEditor> Editor;
    std::unique_ptr<THtmlMethod> Html;
    AnsiString Active;

    TSelectorScene()
    {
        EnsureFuzzApplication();
        std::filesystem::create_directories(Folder);
        Editor = MakeObject<TEditor>(nullptr);
        THtmlMethod::THost host;
        host.SettingsFile = Folder + "/Kelvadore.ini";
        host.ActivePath = [this] { return Active; };
        host.MainEditor = [this] { return Editor.get(); };
        Html = std::make_unique<THtmlMethod>(host);
    }
    // Writes the bytes in binary mode, so CR LF and NUL bytes land on disk as given, and returns
    // the full path.
    AnsiString Write(const std::string& Name, const std::string& Bytes) const
    {
        std::ofstream(Folder + "/" + Name, std::ios::binary | std::ios::trunc).write(Bytes.data(),
                                                                                   static_cast<std::streamsize>(Bytes.size()));
        return Folder + "/" + Name;
    }
};

// Made on the first run and kept for the process's life; RemoveFolder deletes its folder at exit.
TSelectorScene* g_scene = nullptr;

void RemoveFolder()
{
    if (g_scene) std::filesystem::remove_all(g_scene->Folder);
}

// An empty string fails; any byte at or below space at either end, control bytes included, fails
// too, while bytes of 0x80 and up pass.
bool Trimmed(const AnsiString& S)
{
    return !S.empty() && static_cast<unsigned char>(S.front()) > ' ' && static_cast<unsigned char>(S.back()) > ' ';
}

bool Holds(const AnsiString& S, const char* Bytes) { return S.find_first_of(Bytes) != AnsiString::npos; }

}  // namespace

void FuzzOne(const uint8_t* Data, size_t Size)
{
    // Only the first run builds the scene and registers the clean-up, so the folder is removed
    // once.
    if (!g_scene) {
        g_scene = new TSelectorScene();
        std::atexit(RemoveFolder);
    }
    TSelectorScene& s = *g_scene;
    TFuzzInput in(Data, Size);
    const uint8_t flags = in.Byte();
    std::string rest = in.Rest();
    const size_t cut = rest.find('\0');
    // With no NUL the whole rest is the page and the sheet is empty; "a\0b" gives page "a" and
    // sheet "b".
    std::string page = rest.substr(0, cut), sheet = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
    // The editor takes texts up to their first NUL byte in places.
    std::replace(page.begin(), page.end(), '\0', '\x01');
    // Bit 0 adds a link to s.css so the scanners also read the sheet.
    if (flags & 1) page = "<LINK REL=\"stylesheet\" HREF=\"s.css\">\r\n" + page;
    const AnsiString pagePath = s.Write("page.htm", page);
    s.Write("s.css", sheet);
    // The page is read from the editor while it is the active document, else from disk.
    s.Active = flags & 2 ? pagePath : AnsiString();
    // Bit 2 puts an unfinished rule in the editor, so the editor's text differs from the page on
    // disk.
    s.Editor->Lines()->SetTextStr(flags & 4 ? AnsiString("p.editor {") : AnsiString(page));
    // Bit 3 wins over bit 4: flags 24 give "0", flags 16 give "P", neither gives an empty filter.
    const AnsiString element = flags & 8 ? AnsiString("0") : flags & 16 ? AnsiString("P") : AnsiString();

    TStringList selectors;
    FUZZ_CHECK(s.Html->CollectSelectors(&selectors, pagePath));
    for (int i = 0; i < selectors.Count(); ++i)
        FUZZ_CHECK(Trimmed(selectors[i]) && !Holds(selectors[i], "\r\n"));

    TStringList classes;
    s.Html->CollectClassNames(pagePath, &classes, element);
    std::unordered_set<AnsiString> seen;
    for (int i = 0; i < classes.Count(); ++i) {
        const AnsiString& c = classes[i];
        FUZZ_CHECK(!c.empty() && c.find('.') != AnsiString::npos && !Holds(c, ": >+,\r\n"));
        // Duplicates are judged after AnsiUpperCase, so "a.X" and "A.x" count as one class.
        FUZZ_CHECK(seen.insert(AnsiUpperCase(c)).second);
    }

    TStringList ids;
    s.Html->CollectIdNames(pagePath, &ids, element);
    for (int i = 0; i < ids.Count(); ++i)
        FUZZ_CHECK(ids[i].find('#') != AnsiString::npos && !Holds(ids[i], " >+,\r\n") && Trimmed(ids[i]));

    TStringList functions;
    // The result must be true exactly when at least one function was listed.
    FUZZ_CHECK(s.Html->CollectScriptFunctions(pagePath, &functions) == (functions.Count() > 0));
    for (int i = 0; i < functions.Count(); ++i) FUZZ_CHECK(functions[i].back() == ')' && Trimmed(functions[i]));
}
