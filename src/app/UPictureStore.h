// Pictures drawn with text, kept between runs in one file of the program folder.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "vcl/Graphics.h"

// Kept pictures, each under a name that holds everything its drawing takes (texts, colours,
// sizes), so that a start shows what it once drew without laying out text or loading a font.
// The file begins with a key naming what the drawing takes beyond that (the fonts' stamp and the
// format): read under another key, or where it cannot be read, the store starts empty and the
// next picture kept rewrites the file. A picture kept later is appended, so a start that draws
// a hundred pictures writes each once. A file that cannot be written only means drawing again
// at the next start.
class TPictureStore {
public:
    TPictureStore(const AnsiString& FileName, const AnsiString& Key);
    TPictureStore(const TPictureStore&) = delete;
    TPictureStore& operator=(const TPictureStore&) = delete;
    // Sets Picture to the one kept under Name; false (Picture untouched) when there is none.
    bool Find(const AnsiString& Name, TBitmap* Picture) const;
    void Add(const AnsiString& Name, TBitmap* Picture);
    const AnsiString& FileName() const { return FFileName; }
    const AnsiString& Key() const { return FKey; }

private:
    struct TEntry {
        int Width = 0, Height = 0;
        // Runs of one colour over the rows, top first: a count, then the colour 0x00RRGGBB.
        // Pictures drawn for a window are mostly plain, so this keeps the file small.
        std::vector<uint32_t> Runs;
    };
    void Read();
    AnsiString FFileName, FKey;
    std::map<AnsiString, TEntry> FEntries;
    bool FAppendable = false;  // the file holds FKey and whole records only
    bool FUnwritable = false;  // a write failed: this run draws without keeping
};

// The store of the program folder's Pictures.dat under the fonts' stamp; opened again when the
// program folder changes, when it also has the shell's icons kept in the folder's Icons.dat.
TPictureStore& KeptPictures();
