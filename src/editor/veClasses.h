// Notification base classes of the editor's settings objects and tokenizer components.
#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "editor/vPropUtils.h"
#include "vcl/Collections.h"

// Base of every settings and colour object of the editor control.
//
// Rules that the rest of the control relies on: a setter that receives the stored value sends
// nothing; any other change calls Changed once; Changed is silent while an update is open, and
// EndUpdate of the outermost update always calls Changed, even when nothing changed. An owner
// installs ChangedLink() as OnChange of the objects it owns, so a change climbs to the
// outermost object.
class TNotifyPersistent : public TPersistent, public TPublished {
public:
    TNotifyPersistent() = default;
    TNotifyPersistent(const TNotifyPersistent&) = delete;
    TNotifyPersistent& operator=(const TNotifyPersistent&) = delete;

    TNotifyEvent OnChange;

    virtual void Changed();
    virtual void BeginUpdate() { ++FUpdateCount; }
    virtual void EndUpdate();
    // Installed as OnChange of owned objects: reports a change unless Sender is this object.
    virtual void ChangedProc(TObject* Sender);
    // An OnChange handler that calls ChangedProc of this object.
    TNotifyEvent ChangedLink()
    {
        return [this](TObject* Sender) { ChangedProc(Sender); };
    }
    int UpdateCount() const { return FUpdateCount; }
    virtual TPersistent* GetOwner() const { return nullptr; }

    // Publishes nothing; subclasses build on this list.
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TNotifyPersistent"; }

protected:
    int32_t FUpdateCount = 0;
};

// A collection that reports every change to OnChange and knows its owner.
class TNotifyCollection : public TCollection {
public:
    TNotifyCollection(TPersistent* AOwner, TCollectionItemClass ItemClass) : TCollection(ItemClass), FOwner(AOwner) {}

    TNotifyEvent OnChange;

    TPersistent* GetOwner() const override { return FOwner; }
    // Installed as OnChange of objects inside the items (a bracket item's colour).
    virtual void ChangedProc(TObject* Sender);
    TNotifyEvent ChangedLink()
    {
        return [this](TObject* Sender) { ChangedProc(Sender); };
    }
    AnsiString ClassName() const override { return "TNotifyCollection"; }

protected:
    void Update(TCollectionItem* Item) override;
    TPersistent* FOwner;
};

// A notify handler that can be found again, like a method pointer: the object it is bound to
// and the member function it calls.
struct TNotifyMethod {
    const void* Data = nullptr;
    std::array<unsigned char, 16> Code{};
    TNotifyEvent Call;

    bool SameAs(const TNotifyMethod& Other) const { return Data == Other.Data && Code == Other.Code; }

    // Obj may be of a class derived from the one that declares Proc.
    template <class T, class B>
    static TNotifyMethod Bind(T* Obj, void (B::*Proc)(TObject*))
    {
        static_assert(std::is_base_of_v<B, T>, "Proc belongs to Obj's class");
        static_assert(sizeof(Proc) <= sizeof(Code), "member pointer fits its identity");
        B* self = Obj;
        TNotifyMethod m;
        m.Data = self;
        std::memcpy(m.Code.data(), &Proc, sizeof(Proc));
        m.Call = [self, Proc](TObject* Sender) { (self->*Proc)(Sender); };
        return m;
    }
};

// The stored handlers of a TNotifyEventList; it owns its copies.
class TMethodList {
public:
    virtual ~TMethodList() { Clear(); }
    virtual int Add(const TNotifyMethod& Method);
    // Takes out the last entry that is the same handler; nothing when none is.
    virtual void Remove(const TNotifyMethod& Method);
    virtual void Clear() { FItems.Clear(); }
    int Count() const { return FItems.Count(); }
    const TNotifyMethod& Items(int Index) const { return FItems.Items(Index); }
    // Calls every handler with Sender, safe against changes of the list during the calls.
    void CallAll(TObject* Sender);

private:
    TListenerList<TNotifyMethod> FItems;
};

// A tokenizer's listeners. Changed calls each listener in registration order with the owner
// as sender (OnChange is not used). A listener registered twice is called twice; it must be
// removed before it is destroyed. A listener may register or remove listeners while it is
// called: those removed are not called any more, those added are called from the next change;
// one that destroys the tokenizer ends the change.
class TNotifyEventList : public TNotifyPersistent {
public:
    explicit TNotifyEventList(TPersistent* AOwner) : FOwner(AOwner), FMethodList(std::make_unique<TMethodList>()) {}

    virtual void Add(const TNotifyMethod& Listener) { FMethodList->Add(Listener); }
    virtual void Remove(const TNotifyMethod& Listener) { FMethodList->Remove(Listener); }
    int Count() const { return FMethodList->Count(); }
    void Changed() override;
    TPersistent* GetOwner() const override { return FOwner; }
    AnsiString ClassName() const override { return "TNotifyEventList"; }

private:
    TPersistent* FOwner;
    std::unique_ptr<TMethodList> FMethodList;
};

// A component that keeps its published state in an INI file: the state written as property
// text (vPropUtils), stored as hexadecimal lines under one key name (vStreamUtils).
class TStoreComponent : public TComponent, public TPublished {
public:
    explicit TStoreComponent(TComponent* AOwner) : TComponent(AOwner) {}

    void WriteIni(const AnsiString& FileName, const AnsiString& Section, const AnsiString& Ident);
    // Leaves the component as it is when the file holds nothing under Ident.
    void ReadIni(const AnsiString& FileName, const AnsiString& Section, const AnsiString& Ident);

    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TStoreComponent"; }
};

// A component with a list of file extensions (".htm"), sorted, without duplicates, compared
// without letter case.
//
// Construction: a C++ constructor does not reach the overrides of its subclasses, so it is made
// by NewObject or MakeObject and its overridable steps (CreateSortedList, InitFileExtList, and a
// subclass's factories) run from AfterConstruction, which each subclass extends.
class TFileExtComponent : public TStoreComponent {
public:
    void AfterConstruction() override;

    TStringList* FileExtList() const { return FFileExtList.get(); }
    // Copies the strings of List.
    virtual void SetFileExtList(TStrings* List);
    virtual bool HasExt(const AnsiString& Ext) const;
    // A new string list, sorted, duplicates ignored.
    virtual std::unique_ptr<TStringList> CreateSortedList() const;

    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TFileExtComponent"; }

protected:
    explicit TFileExtComponent(TComponent* AOwner);
    friend struct TCreation;
    virtual void InitFileExtList() {}

private:
    std::unique_ptr<TStringList> FFileExtList;
};
