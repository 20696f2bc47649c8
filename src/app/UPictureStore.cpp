// Kept pictures: a header with the key, then one record per picture (its name, its size and its pixels as runs of one colour).
#include "app/UPictureStore.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/UMain.h"
#include "vcl/Classes.h"
#include "vcl/FontStamp.h"
#include "vcl/Icons.h"
#include "vcl/SysUtils.h"
#include "win/FileWrite.h"

namespace {

// The header's first line; the key follows on its own line. A file written under another key or
// format therefore fails the header comparison in Read.
constexpr const char* kMagic = "KVPICTURES 2\n";
// The pictures kept stay far below these; anything larger is a damaged file.
constexpr int kMaxSide = 2048;
constexpr size_t kMaxName = 1024;
// 16 << 20 bytes is 16 MiB. A larger file is not read at all.
constexpr int64_t kMaxFile = 16 << 20;

// Each integer is four bytes in the machine's byte order, which GetInt reads back with memcpy.
void PutInt(AnsiString& Out, uint32_t Value) { Out.append(reinterpret_cast<const char*>(&Value), sizeof Value); }

bool GetInt(const AnsiString& In, size_t& Pos, uint32_t& Value)
{
    // Subtracting first keeps the test from overflowing while Pos is at most In.size(). With fewer
    // than four bytes left it returns false and leaves Pos unchanged.
    if (In.size() - Pos < sizeof Value) return false;
    std::memcpy(&Value, In.data() + Pos, sizeof Value);
    Pos += sizeof Value;
    return true;
}

AnsiString Header(const AnsiString& Key) { return kMagic + Key + "\n"; }

}  // namespace

TPictureStore::TPictureStore(const AnsiString& FileName, const AnsiString& Key) : FFileName(FileName), FKey(Key)
{
    Read();
}

void TPictureStore::Read()
{
    TDirEntry e;
    // A missing file, a directory or a file above kMaxFile leaves the store empty and FAppendable
    // false, so the next Add rewrites the file.
    if (!FileStatus(FFileName, e) || e.Directory || e.Size > kMaxFile) return;
    AnsiString bytes;
    try {
        bytes = ReadWholeFile(FFileName);
    } catch (const Exception&) {
        return;
    }
    const AnsiString header = Header(FKey);
    if (bytes.compare(0, header.size(), header) != 0) return;
    size_t pos = header.size();
    // A damaged record ends Read by return. The records before it are kept, but FAppendable stays
    // false, so the next Add rewrites the file whole.
    while (pos < bytes.size()) {
        uint32_t nameSize = 0, width = 0, height = 0, runs = 0;
        if (!GetInt(bytes, pos, nameSize) || nameSize > kMaxName || bytes.size() - pos < nameSize) return;
        AnsiString name = bytes.substr(pos, nameSize);
        pos += nameSize;
        if (!GetInt(bytes, pos, width) || !GetInt(bytes, pos, height) || !GetInt(bytes, pos, runs)) return;
        if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return;
        // Checked by division, so runs times eight bytes is never computed and cannot overflow.
        // For example, 80 bytes left allow at most 10 runs.
        if ((bytes.size() - pos) / (2 * sizeof(uint32_t)) < runs) return;
        TEntry entry;
        entry.Width = int(width);
        entry.Height = int(height);
        entry.Runs.resize(size_t(runs) * 2);
        std::memcpy(entry.Runs.data(), bytes.data() + pos, entry.Runs.size() * sizeof(uint32_t));
        pos += entry.Runs.size() * sizeof(uint32_t);
        // The runs must cover the picture exactly: a damaged record would leave pixels unset.
        uint64_t covered = 0;
        for (size_t i = 0; i < entry.Runs.size(); i += 2) covered += entry.Runs[i];
        // For example, a 4 by 3 picture needs run counts that sum to 12.
        if (covered != uint64_t(width) * height) return;
        // A later record under the same name replaces an earlier one, so an appended record wins
        // over what was kept before it.
        FEntries[name] = std::move(entry);
    }
    // Reached only when every record was whole, so records appended later keep the file readable.
    FAppendable = true;
}

bool TPictureStore::Find(const AnsiString& Name, TBitmap* Picture) const
{
    const auto it = FEntries.find(Name);
    if (it == FEntries.end() || !Picture) return false;
    const TEntry& entry = it->second;
    Picture->SetSize(entry.Width, entry.Height);
    int x = 0, y = 0;
    uint32_t* row = Picture->ScanLine(0);
    // Runs are laid out row by row, and a run longer than the room left in the row carries on into
    // the next rows. With width 4, x at 3 and a run of 6, it fills 1 pixel, then a full row of 4,
    // then 1 more.
    for (size_t i = 0; i < entry.Runs.size() && row; i += 2) {
        for (uint32_t n = entry.Runs[i], colour = entry.Runs[i + 1]; n > 0 && row;) {
            const int step = int(std::min<uint32_t>(n, uint32_t(entry.Width - x)));
            std::fill(row + x, row + x + step, colour);
            n -= uint32_t(step);
            if ((x += step) == entry.Width) {
                x = 0;
                row = Picture->ScanLine(++y);
            }
        }
    }
    return true;
}

void TPictureStore::Add(const AnsiString& Name, TBitmap* Picture)
{
    if (!Picture || Picture->Empty() || Picture->Width() > kMaxSide || Picture->Height() > kMaxSide ||
        Name.size() > kMaxName)
        return;
    TEntry entry;
    entry.Width = Picture->Width();
    entry.Height = Picture->Height();
    for (int y = 0; y < entry.Height; ++y) {
        const uint32_t* row = Picture->ScanLine(y);
        for (int x = 0; x < entry.Width; ++x) {
            // The top byte is masked off, so pixels that differ only there share a run.
            const uint32_t colour = row[x] & 0xFFFFFF;
            // A pixel of the last run's colour lengthens that run, even across a row end. For
            // example, three white pixels give the pair {3, white}.
            if (!entry.Runs.empty() && entry.Runs.back() == colour) ++entry.Runs[entry.Runs.size() - 2];
            else entry.Runs.insert(entry.Runs.end(), {1u, colour});
        }
    }
    // Builds a record in the layout Read expects: the name size, the name, the width, the height,
    // the run count, then the run pairs.
    auto record = [](const AnsiString& N, const TEntry& E) {
        AnsiString out;
        PutInt(out, uint32_t(N.size()));
        out += N;
        PutInt(out, uint32_t(E.Width));
        PutInt(out, uint32_t(E.Height));
        PutInt(out, uint32_t(E.Runs.size() / 2));
        out.append(reinterpret_cast<const char*>(E.Runs.data()), E.Runs.size() * sizeof(uint32_t));
        return out;
    };
    const AnsiString added = record(Name, entry);
    // The picture stays in memory even when the file cannot be written.
    FEntries[Name] = std::move(entry);
    if (FUnwritable) return;
    try {
        // Appending happens only onto a file known to hold this key and whole records. Otherwise
        // the whole store, header first, replaces the file.
        if (FAppendable) {
            TFileStream file(FFileName, fmOpenWrite);
            file.Seek(0, soEnd);
            file.WriteBuffer(added.data(), long(added.size()));
        } else {
            AnsiString all = Header(FKey);
            for (const auto& [name, e] : FEntries) all += record(name, e);
            WriteFileReplacing(FFileName, all, false);
            FAppendable = true;
        }
    } catch (const Exception&) {
        // A read-only program folder: the pictures are drawn again at the next start.
        FUnwritable = true;
        // From here on, FUnwritable skips every later write in this run.
        FAppendable = false;
    }
}

TPictureStore& KeptPictures()
{
    // One store per process, made on the first call.
    static std::unique_ptr<TPictureStore> store;
    const AnsiString file = ProgramFolder() + "/Pictures.dat";
    // Remade when the program folder's path changes. The new store reads its file under the
    // current fonts' stamp.
    if (!store || store->FileName() != file) {
        store = std::make_unique<TPictureStore>(file, FontSetStamp());
        // The desktop's icons of file kinds are kept beside, for the same reason: a start that
        // shows a folder then neither reads the icon theme nor the MIME database.
        KeepShellIconsIn(ProgramFolder() + "/Icons.dat");
    }
    // The returned reference stops being valid when a later call remakes the store.
    return *store;
}
