// The class library's core classes.
#include "vcl/Classes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "vcl/SysUtils.h"
#include "win/cp932.h"

// TPersistent --------------------------------------------------------------------------------

void TPersistent::Assign(TPersistent* Source)
{
    // The source copies itself into this object; a null source makes this object's own
    // AssignTo(nullptr) run, which in the base throws.
    if (Source) Source->AssignTo(this);
    else AssignTo(nullptr);
}

// This is the base case, with no copy known: it throws EConvertError naming the source class and
// the destination class, or "nil" when there is none.
void TPersistent::AssignTo(TPersistent* Dest)
{
    const AnsiString src = ClassName();
    const AnsiString dst = Dest ? Dest->ClassName() : AnsiString("nil");
    throw EConvertError(Format(vclmsg::SAssignError, src.c_str(), dst.c_str()));
}

// TList ----------------------------------------------------------------------------------------

void TList::Error(const char* Msg, int Data) { throw EListError(Format(Msg, Data)); }

void TList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count()) Error(vclmsg::SListIndexError, Index);
}

int TList::Add(void* Item)
{
    FItems.push_back(Item);
    return Count() - 1;
}

void TList::Insert(int Index, void* Item)
{
    // Index may equal Count, which appends.
    if (Index < 0 || Index > Count()) Error(vclmsg::SListIndexError, Index);
    FItems.insert(FItems.begin() + Index, Item);
}

void TList::Delete(int Index)
{
    CheckIndex(Index);
    FItems.erase(FItems.begin() + Index);
}

void TList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
}

// CurIndex is checked by Get and NewIndex here; the item is erased, then inserted, so it ends at
// NewIndex. Example: [a, b, c, d] with Move(0, 2) gives [b, c, a, d].
void TList::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex) return;
    CheckIndex(NewIndex);
    void* item = Get(CurIndex);
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, item);
}

int TList::IndexOf(void* Item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Only the first match is deleted; the result is its index, or -1 when the item is absent.
int TList::Remove(void* Item)
{
    const int i = IndexOf(Item);
    if (i >= 0) Delete(i);
    return i;
}

void* TList::Get(int Index) const
{
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)];
}

void TList::Put(int Index, void* Item)
{
    CheckIndex(Index);
    FItems[static_cast<size_t>(Index)] = Item;
}

// TStrings -------------------------------------------------------------------------------------

void TStrings::Error(const char* Msg, int Data) const { throw EStringListError(Format(Msg, Data)); }

// The generic Put deletes the line and inserts the new text at the same index, keeping the line's
// object; TStringList overrides it to replace the text in place.
void TStrings::Put(int Index, const AnsiString& S)
{
    TObject* obj = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, obj);
}

// The base list keeps no objects: every object reads as null and writes are dropped.
TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

int TStrings::Add(const AnsiString& S)
{
    // Add appends through Insert and returns the new line's index.
    const int result = GetCount();
    Insert(result, S);
    return result;
}

int TStrings::AddObject(const AnsiString& S, TObject* Obj)
{
    const int result = Add(S);
    PutObject(result, Obj);
    return result;
}

void TStrings::AddStrings(TStrings* Strings)
{
    // One update lock spans the whole copy, so a list with change events reports a single change.
    TUpdateLock lock(this);
    for (int i = 0; i < Strings->GetCount(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
}

void TStrings::InsertObject(int Index, const AnsiString& S, TObject* Obj)
{
    Insert(Index, S);
    PutObject(Index, Obj);
}

void TStrings::Exchange(int Index1, int Index2)
{
    // Put keeps each line's old object, so the objects are swapped separately right after each
    // line.
    TUpdateLock lock(this);
    const AnsiString s = Get(Index1);
    TObject* o = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s);
    PutObject(Index2, o);
}

// A move is a delete and an insert, as in TList::Move, under one update lock.
void TStrings::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex) return;
    TUpdateLock lock(this);
    const AnsiString s = Get(CurIndex);
    TObject* o = GetObject(CurIndex);
    Delete(CurIndex);
    InsertObject(NewIndex, s, o);
}

int TStrings::IndexOf(const AnsiString& S) const
{
    // The comparison ignores case, and the first match wins.
    for (int i = 0; i < GetCount(); ++i)
        if (AnsiCompareText(Get(i), S) == 0) return i;
    return -1;
}

int TStrings::IndexOfObject(TObject* Obj) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetObject(i) == Obj) return i;
    return -1;
}

// A name is the text before the first '='; a line without '=' never matches.
int TStrings::IndexOfName(const AnsiString& Name) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const AnsiString s = Get(i);
        const size_t p = s.find('=');
        if (p != AnsiString::npos && AnsiCompareText(s.substr(0, p), Name) == 0) return i;
    }
    return -1;
}

AnsiString TStrings::Names(int Index) const
{
    const AnsiString s = Get(Index);
    const size_t p = s.find('=');
    return p == AnsiString::npos ? AnsiString() : s.substr(0, p);
}

AnsiString TStrings::Values(const AnsiString& Name) const
{
    const int i = IndexOfName(Name);
    // Example: "Key=1" looked up as "key" gives "1"; a missing name and an empty value both give
    // an empty string.
    return i < 0 ? AnsiString() : Get(i).substr(Name.size() + 1);
}

void TStrings::SetValues(const AnsiString& Name, const AnsiString& Value)
{
    int i = IndexOfName(Name);
    // An empty value deletes the pair instead of storing "Name=".
    if (Value.empty()) {
        if (i >= 0) Delete(i);
        return;
    }
    // A new pair is appended; an existing one is replaced where it stands.
    if (i < 0) Add(Name + "=" + Value);
    else Put(i, Name + "=" + Value);
}

// The comparison is case-sensitive and by position; objects are not compared.
bool TStrings::Equals(TStrings* Strings) const
{
    if (GetCount() != Strings->GetCount()) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i) != Strings->Get(i)) return false;
    return true;
}

// Every line, the last included, is followed by CR LF, and an empty list gives an empty string;
// the first pass reserves the exact size.
AnsiString TStrings::GetTextStr() const
{
    AnsiString out;
    const int n = GetCount();
    size_t size = 0;
    for (int i = 0; i < n; ++i) size += Get(i).size() + 2;
    out.reserve(size);
    for (int i = 0; i < n; ++i) {
        out += Get(i);
        out += "\r\n";
    }
    return out;
}

// Lines end at CR LF, a lone CR or a lone LF (LF CR is two line ends); a final line end adds no
// empty line. The text is taken by its length: a NUL byte is an ordinary byte of a line.
void TStrings::SetTextStr(const AnsiString& Value)
{
    // Example: "a\r\nb\n\rc" gives "a", "b", "" and "c"; an empty text gives an empty list.
    TUpdateLock lock(this);
    Clear();
    size_t p = 0;
    const size_t n = Value.size();
    while (p < n) {
        size_t start = p;
        while (p < n && Value[p] != '\n' && Value[p] != '\r') ++p;
        Add(Value.substr(start, p - start));
        if (p < n && Value[p] == '\r') ++p;
        if (p < n && Value[p] == '\n') ++p;
    }
}

// A line is quoted when it is empty or holds a control character, a space, a quote or a comma, and
// quotes inside it are doubled: "a b", x and an empty line give "a b",x,"".
AnsiString TStrings::CommaText() const
{
    AnsiString out;
    for (int i = 0; i < GetCount(); ++i) {
        const AnsiString s = Get(i);
        if (i) out += ',';
        bool quote = s.empty();
        for (char c : s)
            if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',') quote = true;
        if (!quote) {
            out += s;
            continue;
        }
        out += '"';
        for (char c : s) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

// Calls nest: only the outermost BeginUpdate and the matching last EndUpdate reach SetUpdateState.
void TStrings::BeginUpdate()
{
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    --FUpdateCount;
    if (FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::Assign(TPersistent* Source)
{
    // The inner block ends the update lock, and with it the single change report, before
    // returning.
    if (auto* src = dynamic_cast<TStrings*>(Source)) {
        {
            TUpdateLock lock(this);
            Clear();
            AddStrings(src);
        }
        return;
    }
    // Any other source falls back to asking the source to copy itself into this list.
    TPersistent::Assign(Source);
}

void TStrings::LoadFromFile(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TStrings::LoadFromStream(TStream* Stream)
{
    TUpdateLock lock(this);
    // Only the bytes from the current position to the end are read; a negative remainder is
    // treated as nothing.
    const long long size = Stream->Size() - Stream->Position();
    AnsiString s(static_cast<size_t>(std::max<long long>(size, 0)), '\0');
    if (!s.empty()) Stream->ReadBuffer(s.data(), static_cast<long>(s.size()));
    SetTextStr(s);
}

void TStrings::SaveToFile(const AnsiString& FileName)
{
    // fmCreate creates the file or empties an existing one.
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

void TStrings::SaveToStream(TStream* Stream)
{
    const AnsiString s = GetTextStr();
    Stream->WriteBuffer(s.data(), static_cast<long>(s.size()));
}

// TStringList ----------------------------------------------------------------------------------

TStringList::~TStringList()
{
    // The handlers are dropped first, so nothing done while the list is taken down calls them.
    OnChange = nullptr;
    OnChanging = nullptr;
}

void TStringList::Changed()
{
    // Inside an update no event fires; SetUpdateState reports Changing before counting up and
    // Changed after counting down, so a locked batch gives one pair.
    if (FUpdating == 0 && OnChange) OnChange(this);
}

void TStringList::Changing()
{
    if (FUpdating == 0 && OnChanging) OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating)
{
    if (Updating) {
        Changing();
        ++FUpdating;
    } else {
        --FUpdating;
        Changed();
    }
}

AnsiString TStringList::Get(int Index) const
{
    if (Index < 0 || Index >= GetCount()) Error(vclmsg::SListIndexError, Index);
    return FList[static_cast<size_t>(Index)].Str;
}

void TStringList::Put(int Index, const AnsiString& S)
{
    if (Index < 0 || Index >= GetCount()) Error(vclmsg::SListIndexError, Index);
    Changing();
    FList[static_cast<size_t>(Index)].Str = S;
    Changed();
}

TObject* TStringList::GetObject(int Index) const
{
    if (Index < 0 || Index >= GetCount()) Error(vclmsg::SListIndexError, Index);
    return FList[static_cast<size_t>(Index)].Obj;
}

void TStringList::PutObject(int Index, TObject* Obj)
{
    if (Index < 0 || Index >= GetCount()) Error(vclmsg::SListIndexError, Index);
    Changing();
    FList[static_cast<size_t>(Index)].Obj = Obj;
    Changed();
}

int TStringList::Add(const AnsiString& S) { return AddObject(S, nullptr); }

int TStringList::AddObject(const AnsiString& S, TObject* Obj)
{
    int index;
    // An unsorted list appends; a sorted list inserts where Find says, which keeps the order.
    if (!FSorted) {
        index = GetCount();
    } else if (Find(S, index)) {
        // With dupIgnore an existing equal string is returned without adding; with dupError the
        // add throws; with dupAccept the duplicate goes in before the first equal line.
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError) throw EStringListError("重複は許可されていません");
    }
    InsertItem(index, S, Obj);
    return index;
}

void TStringList::Insert(int Index, const AnsiString& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, const AnsiString& S, TObject* Obj)
{
    // A sorted list accepts lines only through Add, which finds their place.
    if (FSorted) throw EStringListError("ソート済みのリストには挿入できません");
    if (Index < 0 || Index > GetCount()) Error(vclmsg::SListIndexError, Index);
    InsertItem(Index, S, Obj);
}

void TStringList::InsertItem(int Index, const AnsiString& S, TObject* Obj)
{
    Changing();
    FList.insert(FList.begin() + Index, Item{S, Obj});
    Changed();
}

void TStringList::Delete(int Index)
{
    if (Index < 0 || Index >= GetCount()) Error(vclmsg::SListIndexError, Index);
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TStringList::Clear()
{
    // Clearing an empty list fires no events.
    if (FList.empty()) return;
    Changing();
    FList.clear();
    FList.shrink_to_fit();
    Changed();
}

void TStringList::Exchange(int Index1, int Index2)
{
    if (Index1 < 0 || Index1 >= GetCount()) Error(vclmsg::SListIndexError, Index1);
    if (Index2 < 0 || Index2 >= GetCount()) Error(vclmsg::SListIndexError, Index2);
    Changing();
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
    Changed();
}

int TStringList::CompareStrings(const AnsiString& a, const AnsiString& b) const
{
    return FCaseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

int TStringList::IndexOf(const AnsiString& S) const
{
    if (FSorted) {
        int i;
        return Find(S, i) ? i : -1;
    }
    for (int i = 0; i < GetCount(); ++i)
        if (CompareStrings(FList[static_cast<size_t>(i)].Str, S) == 0) return i;
    return -1;
}

bool TStringList::Find(const AnsiString& S, int& Index) const
{
    // A binary search that leaves Index at the match or else at the insertion point. Example: [b,
    // d] searched for c moves lo to 1, then hi to 0, so Index is 1.
    int lo = 0, hi = GetCount() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareStrings(FList[static_cast<size_t>(mid)].Str, S);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Without dupAccept any equal line ends the search at once; with dupAccept the
                // search keeps going left and ends at the first equal line.
                if (FDuplicates != dupAccept) lo = mid;
            }
        }
    }
    Index = lo;
    return found;
}

void TStringList::Sort()
{
    CustomSort([](TStringList* l, int a, int b) { return l->CompareStrings(l->Get(a), l->Get(b)); });
}

void TStringList::CustomSort(const std::function<int(TStringList*, int, int)>& Compare)
{
    if (GetCount() < 2) return;
    Changing();
    // Sort an index permutation so the compare function sees the list's own indices.
    std::vector<Item> copy = FList;
    std::vector<int> order(FList.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // A stable sort keeps lines that compare equal in their old order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Compare(this, a, b) < 0; });
    for (size_t i = 0; i < order.size(); ++i) FList[i] = copy[static_cast<size_t>(order[i])];
    Changed();
}

void TStringList::SetSorted(bool Value)
{
    if (FSorted == Value) return;
    // The list is sorted before the flag is set, so Sort works on the list while it is still
    // unsorted; turning the flag off keeps the current order.
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (FCaseSensitive == Value) return;
    FCaseSensitive = Value;
    // A sorted list is re-sorted under the new comparison.
    if (FSorted) Sort();
}

// Streams --------------------------------------------------------------------------------------

long long TStream::Size()
{
    // The size is the end offset, and the position is restored afterwards.
    const long long pos = Seek(0, soCurrent);
    const long long size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::ReadBuffer(void* Buffer, long Count)
{
    // A zero count reads nothing; any short read throws EReadError.
    if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError(vclmsg::SReadError);
}

void TStream::WriteBuffer(const void* Buffer, long Count)
{
    if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError(vclmsg::SWriteError);
}

long long TStream::CopyFrom(TStream* Source, long long Count)
{
    // A count of 0 means the whole source, read from its start.
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    // The copy goes through a 64 KiB buffer, one chunk at a time.
    std::vector<char> buf(65536);
    long long done = 0;
    while (done < Count) {
        const long n = static_cast<long>(std::min<long long>(Count - done, static_cast<long long>(buf.size())));
        Source->ReadBuffer(buf.data(), n);
        WriteBuffer(buf.data(), n);
        done += n;
    }
    return done;
}

TFileStream::TFileStream(const AnsiString& FileName, unsigned Mode)
{
    const std::string path = SysPath(FileName);
    if (Mode == fmCreate) {
        // The file is opened for reading and writing, with mode 0666 before the process umask.
        FHandle = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (FHandle < 0) throw EFCreateError(Format(vclmsg::SFCreateError, FileName.c_str()));
        return;
    }
    int flags = O_RDONLY;
    // Only the low two bits of Mode choose the access.
    if ((Mode & 3) == fmOpenWrite) flags = O_WRONLY;
    if ((Mode & 3) == fmOpenReadWrite) flags = O_RDWR;
    // Opened without waiting, so that a pipe with no writer cannot hold the program; only a
    // regular file is a file to read or write (a pipe or a device would never end).
    FHandle = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    if (FHandle >= 0 && (::fstat(FHandle, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(FHandle);
        FHandle = -1;
    }
    // The file is set back to blocking once it is known to be regular, so later reads and writes
    // wait normally.
    if (FHandle >= 0) ::fcntl(FHandle, F_SETFL, ::fcntl(FHandle, F_GETFL) & ~O_NONBLOCK);
    if (FHandle < 0) throw EFOpenError(Format(vclmsg::SFOpenError, FileName.c_str()));
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0) ::close(FHandle);
}

// Returns the bytes read, or -1 when the system reports an error before any byte was read.
long TFileStream::Read(void* Buffer, long Count)
{
    long done = 0;
    while (done < Count) {
        const ssize_t n = ::read(FHandle, static_cast<char*>(Buffer) + done, static_cast<size_t>(Count - done));
        // An interrupted call is retried; an error after some bytes returns the bytes read so far,
        // and 0 means end of file.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && done == 0) return -1;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

long TFileStream::Write(const void* Buffer, long Count)
{
    long done = 0;
    while (done < Count) {
        const ssize_t n = ::write(FHandle, static_cast<const char*>(Buffer) + done, static_cast<size_t>(Count - done));
        if (n < 0 && errno == EINTR) continue;
        // An error or a zero write ends the loop with the bytes done, which WriteBuffer turns into
        // EWriteError when short.
        if (n <= 0) break;
        done += n;
    }
    return done;
}

long long TFileStream::Seek(long long Offset, TSeekOrigin Origin)
{
    const int whence = Origin == soBeginning ? SEEK_SET : (Origin == soCurrent ? SEEK_CUR : SEEK_END);
    // lseek's result is returned as it is, -1 on failure.
    return ::lseek(FHandle, Offset, whence);
}

long TMemoryStream::Read(void* Buffer, long Count)
{
    // The position may lie past the data after a Seek; reading there gives 0 bytes and leaves FPos
    // unchanged.
    const long long avail = static_cast<long long>(FData.size()) - FPos;
    const long n = static_cast<long>(std::max<long long>(0, std::min<long long>(Count, avail)));
    if (n > 0) std::copy_n(FData.data() + FPos, n, static_cast<char*>(Buffer));
    FPos += n;
    return n;
}

long TMemoryStream::Write(const void* Buffer, long Count)
{
    if (Count <= 0) return 0;
    // Writing past the end grows the data, and any gap before FPos is filled with zero bytes.
    if (FPos + Count > static_cast<long long>(FData.size())) FData.resize(static_cast<size_t>(FPos + Count));
    std::copy_n(static_cast<const char*>(Buffer), Count, FData.data() + FPos);
    FPos += Count;
    return Count;
}

long long TMemoryStream::Seek(long long Offset, TSeekOrigin Origin)
{
    const long long base = Origin == soBeginning ? 0 : (Origin == soCurrent ? FPos : Size());
    // Seeking clamps at 0 but may go past the end.
    FPos = std::max<long long>(0, base + Offset);
    return FPos;
}

void TMemoryStream::LoadFromStream(TStream* Stream)
{
    // The whole source is loaded from its start, whatever its position was.
    Stream->SetPosition(0);
    const long long n = Stream->Size();
    std::vector<char> data(static_cast<size_t>(n));
    if (n) Stream->ReadBuffer(data.data(), static_cast<long>(n));
    FData.swap(data);
    FPos = 0;
}

void TMemoryStream::LoadFromFile(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TMemoryStream::SaveToStream(TStream* Stream)
{
    if (!FData.empty()) Stream->WriteBuffer(FData.data(), static_cast<long>(FData.size()));
}

void TMemoryStream::SaveToFile(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

AnsiString ReadWholeFile(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    AnsiString data;
    // Read until the end rather than trusting a size taken beforehand: the file may change.
    char buf[65536];
    const long long size = stream.Size();
    if (size > 0) data.reserve(static_cast<size_t>(size));
    for (;;) {
        const long n = stream.Read(buf, sizeof buf);
        if (n < 0) throw EReadError(vclmsg::SReadError);
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    return data;
}

// TComponent -----------------------------------------------------------------------------------

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // The flag is set before anyone is told.
    FComponentState |= csDestroying;
    while (!FFreeNotifies.empty()) {
        TComponent* c = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        // The link is removed in both directions before the watcher hears opRemove, so the
        // watcher's own RemoveFreeNotification finds nothing left.
        c->RemoveFreeNotification(this);
        c->Notification(this, opRemove);
    }
    // Owned components go last-first, each removing itself from this list.
    while (!FComponents.empty()) delete FComponents.back();
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::SetName(const AnsiString& Value)
{
    // An existing index stays valid only when a nameless component gets a name not yet taken;
    // emplace fails on a taken name and the index is dropped, to be rebuilt on the next lookup of
    // a large list.
    if (FOwner && FOwner->FNameIndex) {
        // Naming a component that had no name, under a name not taken yet (what building a
        // window does), keeps the owner's index; any other change drops it.
        if (!FName.empty() || (!Value.empty() && !FOwner->FNameIndex->emplace(cp932::UpperCase(Value), this).second))
            FOwner->FNameIndex.reset();
    }
    FName = Value;
}

// A main window owns some 550 components and looks many of them up by name while it is
// built (each tool-bar button finds its command), which walked the whole list each time.
TComponent* TComponent::FindComponent(const AnsiString& AName) const
{
    if (AName.empty()) return nullptr;
    constexpr size_t kWalked = 32;
    // Up to 32 components are searched in order; above that a name index is built on first use.
    if (FComponents.size() <= kWalked) {
        for (TComponent* c : FComponents)
            if (AnsiSameText(c->FName, AName)) return c;
        return nullptr;
    }
    if (!FNameIndex) {
        FNameIndex = std::make_unique<std::unordered_map<std::string, TComponent*>>();
        FNameIndex->reserve(FComponents.size());
        // Keys are upper-cased with the CP932 rules; emplace keeps the first component with a
        // name, as the linear walk would find it.
        for (TComponent* c : FComponents)
            if (!c->FName.empty()) FNameIndex->emplace(cp932::UpperCase(c->FName), c);
    }
    const auto it = FNameIndex->find(cp932::UpperCase(AName));
    // The final AnsiSameText check confirms the match the upper-cased key found.
    return it != FNameIndex->end() && AnsiSameText(it->second->FName, AName) ? it->second : nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    // A component that already has an owner is taken from that owner first.
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    // Added last, it is found only where no earlier component has its name.
    if (FNameIndex && !AComponent->FName.empty()) FNameIndex->emplace(cp932::UpperCase(AComponent->FName), AComponent);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    // From the end: an owner going deletes its components last-first.
    auto it = std::find(FComponents.rbegin(), FComponents.rend(), AComponent);
    // The search runs from the end; std::next(it).base() turns the reverse iterator into the
    // matching forward one.
    if (it != FComponents.rend()) FComponents.erase(std::next(it).base());
    AComponent->FOwner = nullptr;
    // The index may still hold the removed component, so it is dropped.
    FNameIndex.reset();
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    // Null and self are ignored; each link is stored once on each side, so both components hear of
    // each other's end.
    if (!AComponent || AComponent == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
        AComponent->FFreeNotifies.end())
        AComponent->FFreeNotifies.push_back(this);
}

// Both directions of the link are removed, whichever side asked.
void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    auto& l = FFreeNotifies;
    l.erase(std::remove(l.begin(), l.end(), AComponent), l.end());
    auto& o = AComponent->FFreeNotifies;
    o.erase(std::remove(o.begin(), o.end(), this), o.end());
}
