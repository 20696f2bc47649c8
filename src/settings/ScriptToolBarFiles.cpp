// The files behind the script tool bar: order list and script names.
#include "settings/ScriptToolBarFiles.h"

#include "app/UMain.h"
#include "stores/StoreFiles.h"
#include "vcl/Classes.h"
#include "vcl/SysUtils.h"
#include "win/FileWrite.h"

namespace scripttoolbar {

bool IsScriptName(const AnsiString& Name) { return stores::IsPlainFileName(Name, ".kvs"); }

std::vector<AnsiString> LoadOrder(const AnsiString& UserFolder)
{
    TStringList files;
    TMain::ListFiles(&files, UserFolder, "*.kvs;");
    const AnsiString lst = UserFolder + "/user.lst";
    if (!FileExists(lst)) {
        ForceDirectory(UserFolder);
        std::vector<AnsiString> names;
        for (int i = 0; i < files.Count(); ++i) names.push_back(files[i]);
        try {
            SaveOrder(UserFolder, names);
        } catch (const EStreamError&) {
            // The listing still orders the bar; the next build tries the file again.
        }
        return names;
    }
    TStringList stored;
    try {
        stored.LoadFromFile(lst);
    } catch (const EStreamError&) {
        stored.Clear();
    }
    return stores::ReconcileOrder(files, stored, ".kvs").Names;
}

void SaveOrder(const AnsiString& UserFolder, const std::vector<AnsiString>& Names)
{
    AnsiString text;
    for (const AnsiString& name : Names) text += name + "\r\n";
    WriteFileReplacing(UserFolder + "/user.lst", text);
}

}  // namespace scripttoolbar
