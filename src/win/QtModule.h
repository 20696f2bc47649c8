// The modules of ours beside the executable that hold the toolkit parts few sessions need (sound, printing, HTTP), loaded on first use.
#pragma once

#include <string>

// The interface that the module FileName exports through its C function Entry (which returns a
// pointer to a table of functions whose first member is its version), or nullptr when the module
// is missing, does not load, lacks Entry or holds another Version. A module is loaded once per
// path and stays for the life of the process, and so does a failure: the first use decides.
// Any thread may call.
const void* QtModuleInterface(const char* FileName, const char* Entry, unsigned Version);

// The folder of the running executable, without a trailing slash ("." when it cannot be told):
// the modules, the image host and the plug-ins lie there.
std::string ExecutableFolder();

// The folder the modules are looked for in; empty (the default) is the running executable's.
// Tests point it at a folder without modules to see the path of a missing one.
void SetQtModuleFolder(const std::string& Folder);

// Messages of a missing module, for the callers whose errors are shown to the user.
namespace qtmodule {
extern const char* const SNoPrintModule;
}  // namespace qtmodule
