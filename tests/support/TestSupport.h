// Shared test fixtures: an offscreen application and a temporary program folder.
#pragma once

#include <string>

#include "vcl/System.h"

// Makes sure the platform application exists (offscreen under the tests' environment).
void EnsureApplication();

// A fresh folder under /tmp, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const AnsiString& Path() const { return FPath; }  // ends with '/'
    AnsiString File(const AnsiString& name) const { return FPath + name; }
    // Writes the bytes as they are and returns the file's path.
    AnsiString Write(const AnsiString& name, const std::string& bytes) const;
    std::string Read(const AnsiString& name) const;

private:
    AnsiString FPath;
};
