// The program's and the editor component's version texts, as the document manager starts with them.
#pragma once

namespace kvversion {
constexpr const char* Version = "4.14";
constexpr const char* ExtraVersion = "";
constexpr const char* EditorVersion = "2.42";
constexpr int MajorVersion = 414;
constexpr int MinorVersion = 0;
}  // namespace kvversion
