// The benchmarks' common input: a deterministic Shift-JIS HTML document with CR LF line ends.
#pragma once

#include <cstddef>
#include <string>

// About Bytes bytes of HTML (never more): ASCII markup mixed with double-byte text, lines of 0 to
// about 200 bytes and a few of several kilobytes. The same size always gives the same bytes.
std::string MakeBenchDocument(std::size_t Bytes);

// The 100 MB document, built on first use and kept for the whole run.
const std::string& BenchDocument();

// Creates the offscreen application once for the whole run: editors are windows.
void EnsureBenchApplication();

class TEditor;
class TForm;
// Sizes Form to 900 x 700 and puts an 880 x 680 editor into it, the scene of the editing and
// copying benchmarks.
TEditor* NewBenchEditor(TForm* Form);

// Empties Folder and lays out a program folder the main window starts in without its warning
// (the script and inspector folders and an empty main script).
void MakeBenchProgramFolder(const std::string& Folder);

class TEditor;
// Loads Text into the editor with the tokenizer state of every row known, as the idle scan leaves
// them a while after loading: a figure measured then is the command's, not that of colouring an
// unscanned middle.
void LoadScannedDocument(TEditor* Editor, const std::string& Text);

// A value of the process's status in kB ("VmRSS:", "VmHWM:"); 0 when it cannot be read.
long ReadStatusKb(const char* key);
// Starts the peak resident size (VmHWM) again from the current size.
void ResetPeakRss();
