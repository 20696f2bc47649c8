// The class library's core classes: persistent objects, lists, string lists, streams and components.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <string>
#include <unordered_map>
#include <vector>

#include "vcl/System.h"

class TPersistent : public TObject {
public:
    // Copies Source into this object; raises EConvertError when the classes do not fit.
    virtual void Assign(TPersistent* Source);
    virtual AnsiString ClassName() const { return "TPersistent"; }

protected:
    virtual void AssignTo(TPersistent* Dest);
};

// A list of untyped pointers; it never owns what they point to.
class TList : public TObject {
public:
    int Add(void* Item);
    void Insert(int Index, void* Item);
    void Delete(int Index);
    void Clear() { FItems.clear(); FItems.shrink_to_fit(); }
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    int IndexOf(void* Item) const;
    int Remove(void* Item);
    void* Get(int Index) const;
    void Put(int Index, void* Item);
    void* operator[](int Index) const { return Get(Index); }
    int Count() const { return static_cast<int>(FItems.size()); }
    int Capacity() const { return static_cast<int>(FItems.capacity()); }
    void SetCapacity(int n) { FItems.reserve(static_cast<size_t>(n)); }
    void* First() const { return Get(0); }
    void* Last() const { return Get(Count() - 1); }

    [[noreturn]] static void Error(const char* Msg, int Data);

private:
    void CheckIndex(int Index) const;
    std::vector<void*> FItems;
};

class TStream;

// Closes a bracket from a guard's destructor. Closing may notify, and a handler may throw: on
// the normal path that exception goes on to the caller; while another exception unwinds the
// bracket is still closed and the second exception dropped, since two cannot travel at once.
template <class F>
void CloseFromGuard(int UnwindingAtOpen, F&& Close)
{
    if (std::uncaught_exceptions() > UnwindingAtOpen) {
        try {
            Close();
        } catch (...) {
        }
    } else {
        Close();
    }
}

// Opens an update bracket (BeginUpdate) and closes it (EndUpdate) on every path, exceptions
// included: for string lists, collections and the editor's settings objects alike.
template <class T>
class TUpdateLock {
public:
    explicit TUpdateLock(T* Obj) : FObj(Obj) { FObj->BeginUpdate(); }
    ~TUpdateLock() noexcept(false) { CloseFromGuard(FUnwinding, [this] { FObj->EndUpdate(); }); }
    TUpdateLock(const TUpdateLock&) = delete;
    TUpdateLock& operator=(const TUpdateLock&) = delete;

private:
    T* FObj;
    int FUnwinding = std::uncaught_exceptions();
};

// Runs an action when the scope ends, on every path; the action may throw (CloseFromGuard).
template <class F>
class TScopeExit {
public:
    explicit TScopeExit(F Action) : FAction(std::move(Action)) {}
    ~TScopeExit() noexcept(false) { CloseFromGuard(FUnwinding, FAction); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    F FAction;
    int FUnwinding = std::uncaught_exceptions();
};

// Gives a variable (a flag that holds back some work) a value for the guard's scope and puts
// the old value back on every path.
template <class T>
class TValueRestore {
public:
    TValueRestore(T& Var, T Value) : FVar(Var), FOld(std::exchange(Var, std::move(Value))) {}
    ~TValueRestore() { FVar = std::move(FOld); }
    TValueRestore(const TValueRestore&) = delete;
    TValueRestore& operator=(const TValueRestore&) = delete;

private:
    T& FVar;
    T FOld;
};

// A notifier's list of listeners that may change while it is walked. A walk calls the
// listeners in the list's order; a listener removed during the walk (a destroyed listener
// removes itself) is not called again, one added is called from the next walk on, and a
// listener that destroys the notifier, list and all, ends the walk without harm.
template <class T>
class TListenerList {
public:
    TListenerList() = default;
    ~TListenerList() { *FAlive = false; }
    TListenerList(const TListenerList&) = delete;
    TListenerList& operator=(const TListenerList&) = delete;

    void Add(T Item) { FItems.push_back({std::move(Item), FNextId++}); }
    void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    const T& Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).Item; }

    template <class F>
    void ForEach(F&& Call)
    {
        const std::shared_ptr<bool> alive = FAlive;
        const uint64_t end = FNextId;  // those added from here on wait for the next walk
        uint64_t next = 0;
        while (*alive) {
            // Ids grow along the list, so the next listener is the first with an id not yet passed.
            auto it = std::lower_bound(FItems.begin(), FItems.end(), next,
                                       [](const TEntry& E, uint64_t Id) { return E.Id < Id; });
            if (it == FItems.end() || it->Id >= end) return;
            next = it->Id + 1;
            T item = it->Item;  // the call may change the list under the stored entry
            Call(item);
        }
    }

private:
    struct TEntry {
        T Item;
        uint64_t Id;
    };
    std::vector<TEntry> FItems;
    uint64_t FNextId = 0;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The class library's abstract string list: each line a byte string with an associated object.
class TStrings : public TPersistent {
public:
    ~TStrings() override = default;

    virtual AnsiString Get(int Index) const = 0;
    virtual int GetCount() const = 0;
    virtual void Put(int Index, const AnsiString& S);
    virtual TObject* GetObject(int Index) const;
    virtual void PutObject(int Index, TObject* Obj);
    virtual int GetCapacity() const { return GetCount(); }
    virtual void SetCapacity(int) {}

    virtual int Add(const AnsiString& S);
    virtual int AddObject(const AnsiString& S, TObject* Obj);
    virtual void AddStrings(TStrings* Strings);
    virtual void Insert(int Index, const AnsiString& S) = 0;
    virtual void InsertObject(int Index, const AnsiString& S, TObject* Obj);
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int Index1, int Index2);
    virtual void Move(int CurIndex, int NewIndex);
    virtual int IndexOf(const AnsiString& S) const;  // letter case ignored
    int IndexOfObject(TObject* Obj) const;
    int IndexOfName(const AnsiString& Name) const;
    AnsiString Names(int Index) const;
    AnsiString Values(const AnsiString& Name) const;
    void SetValues(const AnsiString& Name, const AnsiString& Value);
    bool Equals(TStrings* Strings) const;

    int Count() const { return GetCount(); }
    AnsiString Strings(int Index) const { return Get(Index); }
    AnsiString operator[](int Index) const { return Get(Index); }
    TObject* Objects(int Index) const { return GetObject(Index); }

    // Whole text: every line followed by CR LF. Setting splits at CR LF, a lone CR or a lone LF.
    virtual AnsiString GetTextStr() const;
    virtual void SetTextStr(const AnsiString& Value);
    AnsiString Text() const { return GetTextStr(); }
    void SetText(const AnsiString& Value) { SetTextStr(Value); }
    AnsiString CommaText() const;

    // Only the outermost BeginUpdate / EndUpdate pair reaches SetUpdateState.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    void Assign(TPersistent* Source) override;
    AnsiString ClassName() const override { return "TStrings"; }

    virtual void LoadFromFile(const AnsiString& FileName);
    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToFile(const AnsiString& FileName);
    virtual void SaveToStream(TStream* Stream);

    [[noreturn]] void Error(const char* Msg, int Data) const;

protected:
    virtual void SetUpdateState(bool) {}

private:
    int FUpdateCount = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

// The class library's concrete string list, optionally sorted, with change events.
class TStringList : public TStrings {
public:
    ~TStringList() override;

    AnsiString Get(int Index) const override;
    int GetCount() const override { return static_cast<int>(FList.size()); }
    void Put(int Index, const AnsiString& S) override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* Obj) override;
    int GetCapacity() const override { return static_cast<int>(FList.capacity()); }
    void SetCapacity(int n) override { FList.reserve(static_cast<size_t>(n)); }

    int Add(const AnsiString& S) override;
    int AddObject(const AnsiString& S, TObject* Obj) override;
    void Insert(int Index, const AnsiString& S) override;
    void InsertObject(int Index, const AnsiString& S, TObject* Obj) override;
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(const AnsiString& S) const override;

    // Binary search of a sorted list; Index is where S is or would be inserted.
    virtual bool Find(const AnsiString& S, int& Index) const;
    virtual void Sort();
    void CustomSort(const std::function<int(TStringList*, int, int)>& Compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;
    AnsiString ClassName() const override { return "TStringList"; }

protected:
    virtual void Changed();
    virtual void Changing();
    void SetUpdateState(bool Updating) override;
    int CompareStrings(const AnsiString& a, const AnsiString& b) const;

private:
    struct Item {
        AnsiString Str;
        TObject* Obj = nullptr;
    };
    void InsertItem(int Index, const AnsiString& S, TObject* Obj);
    std::vector<Item> FList;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
    int FUpdating = 0;
};

// Streams -------------------------------------------------------------------------------------

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
public:
    virtual long Read(void* Buffer, long Count) = 0;
    virtual long Write(const void* Buffer, long Count) = 0;
    virtual long long Seek(long long Offset, TSeekOrigin Origin) = 0;
    long long Position() { return Seek(0, soCurrent); }
    void SetPosition(long long Pos) { Seek(Pos, soBeginning); }
    virtual long long Size();
    void ReadBuffer(void* Buffer, long Count);         // raises EReadError on a short read
    void WriteBuffer(const void* Buffer, long Count);  // raises EWriteError on a short write
    long long CopyFrom(TStream* Source, long long Count);
};

// File open modes of the class library.
constexpr unsigned fmOpenRead = 0x0000;
constexpr unsigned fmOpenWrite = 0x0001;
constexpr unsigned fmOpenReadWrite = 0x0002;
constexpr unsigned fmShareCompat = 0x0000;
constexpr unsigned fmShareDenyWrite = 0x0020;
constexpr unsigned fmShareDenyNone = 0x0040;
constexpr unsigned fmCreate = 0xFFFF;

class TFileStream : public TStream {
public:
    // Raises EFOpenError (or EFCreateError with fmCreate) with the file's name.
    TFileStream(const AnsiString& FileName, unsigned Mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    long Read(void* Buffer, long Count) override;
    long Write(const void* Buffer, long Count) override;
    long long Seek(long long Offset, TSeekOrigin Origin) override;

private:
    int FHandle = -1;
};

class TMemoryStream : public TStream {
public:
    long Read(void* Buffer, long Count) override;
    long Write(const void* Buffer, long Count) override;
    long long Seek(long long Offset, TSeekOrigin Origin) override;
    long long Size() override { return static_cast<long long>(FData.size()); }
    void SetSize(long long n) { FData.resize(static_cast<size_t>(n)); if (FPos > n) FPos = n; }
    void Clear() { FData.clear(); FPos = 0; }
    char* Memory() { return FData.data(); }
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const AnsiString& FileName);
    void SaveToStream(TStream* Stream);
    void SaveToFile(const AnsiString& FileName);

private:
    std::vector<char> FData;
    long long FPos = 0;
};

// Reads a whole file into memory in one piece; raises EFOpenError or EReadError.
AnsiString ReadWholeFile(const AnsiString& FileName);
// Reads a regular file of at most MaxSize bytes into Data. False, without waiting and without
// an exception, for anything else: a missing or unreadable file, a folder, a pipe, a device or
// a larger file (one that grows past MaxSize while it is read included).
bool ReadRegularFile(const AnsiString& FileName, long long MaxSize, AnsiString& Data);

// Components ----------------------------------------------------------------------------------

enum TComponentStateFlag : unsigned {
    csLoading = 1, csReading = 2, csWriting = 4, csDestroying = 8, csDesigning = 16,
};

enum TOperation { opInsert, opRemove };

// A named object in an owner tree; the owner deletes the components it owns.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    const AnsiString& Name() const { return FName; }
    void SetName(const AnsiString& Value);
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const { return FComponents.at(static_cast<size_t>(Index)); }
    TComponent* FindComponent(const AnsiString& AName) const;  // letter case ignored
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    unsigned ComponentState() const { return FComponentState; }
    void SetComponentState(unsigned State) { FComponentState = State; }
    virtual void Loaded() { FComponentState &= ~csLoading; }
    // Asks to be told (Notification with opRemove) when AComponent is destroyed; the request
    // is mutual, so neither outlives the other unnoticed.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);
    int Tag = 0;
    AnsiString ClassName() const override { return "TComponent"; }

protected:
    virtual void Notification(TComponent*, TOperation) {}
    TPersistent* GetOwnerPersistent() const { return FOwner; }

private:
    TComponent* FOwner = nullptr;
    AnsiString FName;
    std::vector<TComponent*> FComponents;
    // The owned components by name in upper case, the first of a name kept; made by the first
    // look-up among many components, dropped when a component goes or is renamed.
    mutable std::unique_ptr<std::unordered_map<std::string, TComponent*>> FNameIndex;
    unsigned FComponentState = 0;
    std::vector<TComponent*> FFreeNotifies;
};
