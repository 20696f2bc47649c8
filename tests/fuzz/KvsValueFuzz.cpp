// Fuzz target: any bytes as the values of variables and of a document's attribute, run through fixed statements, conditions and menu lines: no built-in, function or method the script does not name is reached, and nothing is opened.
#include <fstream>

#include "fuzz/FuzzScriptHost.h"
#include "vcl/Menus.h"

namespace {

struct THost : TFuzzScriptHost {
    THost() : TFuzzScriptHost("kvs-value", IDCANCEL)
    {
        if (!Kvs) return;
        Kvs->Services.ShellOpen = [this](const AnsiString&, const AnsiString&) { ++Opened; };
        Kvs->Services.ValueDialog = [](const AnsiString&, TComponent*, const AnsiString&, const AnsiString&, const AnsiString&,
                                       const TKvsScript::CaretInfo&) { return AnsiString(); };
        Listener.Call = [this](const AnsiString& Kind, const AnsiString& Content, const AnsiString&) {
            if (Kind == "function") Reached.push_back(Content);
        };
        Kvs->AddListener(&Listener);
        std::ofstream(Folder + "/kvs/basic.kvs", std::ios::binary)
            << "function Echo($var0)\r\n{\r\nReturn($var0)\r\n};\r\n"
               "event Main.onShow()\r\n{\r\n"
               "$r = $fa\r\n$fa\r\n$fa$fb\r\n$r = \"$fa,$fb\"\r\n$r = Combine($fa, $fb)\r\n$r = Echo($fa)\r\n"
               "$r = GetPos(\"$fa\", $fb)\r\nif($fa == $fb && $fb != 1){\r\n$r = 1\r\n}if;\r\n"
               "switch($fa)\r\ncase \"x\":\r\n$r = 2\r\nbreak;\r\n}switch;\r\n"
               "Main.Memo.RenewCaretInfo()\r\n$r = Main.Memo.GetTagAttribute(\"T=\", $caret.TagRange.x1, $caret.TagRange.x2)\r\n"
               "$r = Echo($r)\r\n$r = $caret.TagName\r\n};\r\n";
        std::ofstream(Folder + "/kvs/m.kvm", std::ios::binary)
            << "[M]\r\n#!START\r\n#&$fa == 1\r\n#a\r\n#!END\r\n#!START\r\n#$fa,Echo($fa),MenuDisabled\r\n#$fb?1,*\r\n##$fa\r\n"
               "#=AddMenuIf($fa == $fb|N)\r\n#!END\r\n[N]\r\n#!START\r\n#n,Echo(n)\r\n#!END\r\n";
        Kvs->RunCommand({"Include(basic.kvs)"});
    }
    int Opened = 0;
    std::vector<AnsiString> Reached;
    TKvsScript::TListener Listener;
};

THost& Host()
{
    static THost* host = new THost;  // lives until the process ends
    return *host;
}

// What the script and menu above name.
bool Named(const AnsiString& Name)
{
    for (const char* n : {"Echo", "Return", "Combine", "GetPos", "RenewCaretInfo", "GetTagAttribute", "Include"})
        if (Name == n) return true;
    return false;
}

}  // namespace

// The input: two values and a document, separated by NUL bytes.
void FuzzOne(const uint8_t* Data, size_t Size)
{
    THost& h = Host();
    if (!h.Kvs) return;
    const std::string input(reinterpret_cast<const char*>(Data), Size);
    const size_t a = input.find('\0');
    const size_t b = a == std::string::npos ? a : input.find('\0', a + 1);
    const std::string first = input.substr(0, a);
    const std::string second = a == std::string::npos ? std::string() : input.substr(a + 1, b == std::string::npos ? b : b - a - 1);
    const std::string text = b == std::string::npos ? "<p t=\"" + first + "\">x</p>" : input.substr(b + 1);
    h.SetText(text);
    // The document as the editor holds it (its lines joined by CR LF): no value may add to it.
    const AnsiString document = h.Memo->Lines()->GetTextStr();
    h.Memo->SetSelStart(2);
    h.Kvs->SetVariable("$fa", first);
    h.Kvs->SetVariable("$fb", second);
    h.Reached.clear();
    h.Kvs->FireEvent(h.Main, 0, TKvsScript::EventInfo());
    auto* target = new TMenuItem(h.Main);
    h.Kvs->CreateMenu(target, "m.kvm", "M");
    for (int i = 0; i < target->Count(); ++i) {
        TMenuItem* item = target->Items(i);
        if (item->OnClick) item->Click();
    }
    delete target;
    for (const AnsiString& name : h.Reached) FUZZ_CHECK(Named(name));
    FUZZ_CHECK(h.Opened == 0);
    FUZZ_CHECK(h.Memo->Lines()->GetTextStr() == document);
}
