// Putting a JavaScript function into the head of the main editor's document, from the snippet library or from lines the caller built.
#pragma once

#include "vcl/Classes.h"

class TEditor;
class THtmlMethod;

namespace BuilderScriptHead {

// The lines of the library's snippet Name ("[Name]", "#!START", lines, "#!END"; the section and
// markers compare without regard to letter case); false when the file or the snippet is missing.
bool LoadSnippet(const AnsiString& Library, const AnsiString& Name, TStrings* Lines);
// Whether a line of Text declares "function Name" (the whole name, letter case counts).
bool HasFunction(const AnsiString& Text, const AnsiString& Name);
// Puts the snippet into a new SCRIPT block before the head's end line, or a new head before the
// first BODY line (the top without one). Answers the characters added, 0 when the document has
// the function already or the snippet cannot be read.
int InsertFromLibrary(TEditor* Editor, THtmlMethod& Html, const AnsiString& Library, const AnsiString& Name);
// The same with the function's lines given.
int InsertFunction(TEditor* Editor, THtmlMethod& Html, TStrings* Lines, const AnsiString& Name);

}  // namespace BuilderScriptHead
