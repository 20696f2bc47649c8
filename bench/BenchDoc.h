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

// A value of the process's status in kB ("VmRSS:", "VmHWM:"); 0 when it cannot be read.
long ReadStatusKb(const char* key);
// Starts the peak resident size (VmHWM) again from the current size.
void ResetPeakRss();
