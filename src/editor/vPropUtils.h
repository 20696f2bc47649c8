// Published properties: a small explicit property registry, its walk and copy, and its text form.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "vcl/Classes.h"

// The kinds a published property can have. Booleans and enumerations are tkEnumeration, sets
// (such as font styles) tkSet, colours tkInteger; all of these travel as 64-bit ordinal values.
enum TTypeKind : uint8_t { tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod };

struct TTypeKinds {
    uint32_t Bits = 0;
    constexpr TTypeKinds() = default;
    constexpr TTypeKinds(std::initializer_list<TTypeKind> Kinds)
    {
        for (TTypeKind k : Kinds) Bits |= 1u << k;
    }
    constexpr bool Contains(TTypeKind k) const { return (Bits >> k) & 1u; }
};
constexpr TTypeKinds tkAny{tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod};

// One published property. The accessors of its kind are set; a property without a setter is
// read-only. Instances are passed as the persistent object that owns the property list.
struct TPropInfo {
    AnsiString Name;
    TTypeKind Kind = tkUnknown;
    AnsiString TypeName;  // "Integer", "Boolean", "TColor", "TFontStyles", a class name ...
    std::function<int64_t(const TPersistent*)> GetOrd;
    std::function<void(TPersistent*, int64_t)> SetOrd;
    std::function<double(const TPersistent*)> GetFloat;
    std::function<void(TPersistent*, double)> SetFloat;
    std::function<AnsiString(const TPersistent*)> GetStr;
    std::function<void(TPersistent*, const AnsiString&)> SetStr;
    // Class kind: the held object (may be null); the setter usually assigns into an owned object.
    std::function<TPersistent*(const TPersistent*)> GetObject;
    std::function<void(TPersistent*, TPersistent*)> SetObject;

    bool Writable() const { return SetOrd || SetFloat || SetStr || SetObject; }
};

// The published properties of a class, base-class properties first, each in declaration order.
class TPropList {
public:
    TPropList() = default;
    const std::vector<TPropInfo>& Items() const { return FItems; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Letter case ignored; null when there is no such property.
    const TPropInfo* Find(const AnsiString& Name) const;
    void Add(TPropInfo Info) { FItems.push_back(std::move(Info)); }

private:
    std::vector<TPropInfo> FItems;
};

// Implemented by every class that publishes properties. A class returns one static list built
// once from its base class's list (see TPropListBuilder).
class TPublished {
public:
    virtual ~TPublished() = default;
    virtual const TPropList& PublishedProperties() const = 0;
};

// The published properties of Instance, or null when its class publishes none.
const TPropList* GetPropList(const TPersistent* Instance);
const TPropInfo* GetPropInfo(const TPersistent* Instance, const AnsiString& Name);

// Builds the list of class T on top of the list of its base. Getters are member functions or
// callables taking const T&; setters member functions or callables taking T& and the value.
//
//     static const TPropList list = TPropListBuilder<TLexerColor>(TNotifyPersistent::Props())
//         .Color("BkColor", &TLexerColor::BkColor, &TLexerColor::SetBkColor)
//         .Build();
template <class T>
class TPropListBuilder {
public:
    explicit TPropListBuilder(const TPropList& Inherited = TPropList()) : FList(Inherited) {}

    template <class V, class G, class S = std::nullptr_t>
    TPropListBuilder& Ordinal(const char* Name, TTypeKind Kind, const char* TypeName, G Get, S Set = nullptr)
    {
        TPropInfo p = Make(Name, Kind, TypeName);
        p.GetOrd = [Get](const TPersistent* o) { return static_cast<int64_t>(std::invoke(Get, Self(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetOrd = [Set](TPersistent* o, int64_t v) { std::invoke(Set, Self(o), static_cast<V>(v)); };
        FList.Add(std::move(p));
        return *this;
    }
    template <class G, class S = std::nullptr_t>
    TPropListBuilder& Integer(const char* Name, G Get, S Set = nullptr)
    {
        return Ordinal<int32_t>(Name, tkInteger, "Integer", Get, Set);
    }
    template <class G, class S = std::nullptr_t>
    TPropListBuilder& Color(const char* Name, G Get, S Set = nullptr)
    {
        return Ordinal<int32_t>(Name, tkInteger, "TColor", Get, Set);
    }
    template <class G, class S = std::nullptr_t>
    TPropListBuilder& Boolean(const char* Name, G Get, S Set = nullptr)
    {
        return Ordinal<bool>(Name, tkEnumeration, "Boolean", Get, Set);
    }
    template <class E, class G, class S = std::nullptr_t>
    TPropListBuilder& Enumeration(const char* Name, const char* TypeName, G Get, S Set = nullptr)
    {
        return Ordinal<E>(Name, tkEnumeration, TypeName, Get, Set);
    }
    template <class E, class G, class S = std::nullptr_t>
    TPropListBuilder& Set(const char* Name, const char* TypeName, G Get, S Set_ = nullptr)
    {
        return Ordinal<E>(Name, tkSet, TypeName, Get, Set_);
    }
    template <class G, class S = std::nullptr_t>
    TPropListBuilder& Float(const char* Name, G Get, S Set = nullptr)
    {
        TPropInfo p = Make(Name, tkFloat, "Double");
        p.GetFloat = [Get](const TPersistent* o) { return static_cast<double>(std::invoke(Get, Self(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetFloat = [Set](TPersistent* o, double v) { std::invoke(Set, Self(o), v); };
        FList.Add(std::move(p));
        return *this;
    }
    template <class G, class S = std::nullptr_t>
    TPropListBuilder& String(const char* Name, G Get, S Set = nullptr)
    {
        TPropInfo p = Make(Name, tkString, "AnsiString");
        p.GetStr = [Get](const TPersistent* o) { return AnsiString(std::invoke(Get, Self(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetStr = [Set](TPersistent* o, const AnsiString& v) { std::invoke(Set, Self(o), v); };
        FList.Add(std::move(p));
        return *this;
    }
    // A property holding a persistent object of class C.
    template <class C, class G, class S = std::nullptr_t>
    TPropListBuilder& Object(const char* Name, const char* TypeName, G Get, S Set = nullptr)
    {
        TPropInfo p = Make(Name, tkClass, TypeName);
        p.GetObject = [Get](const TPersistent* o) -> TPersistent* { return std::invoke(Get, Self(o)); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetObject = [Set](TPersistent* o, TPersistent* v) { std::invoke(Set, Self(o), dynamic_cast<C*>(v)); };
        FList.Add(std::move(p));
        return *this;
    }

    TPropList Build() { return std::move(FList); }

private:
    static const T& Self(const TPersistent* o) { return *static_cast<const T*>(o); }
    static T& Self(TPersistent* o) { return *static_cast<T*>(o); }
    static TPropInfo Make(const char* Name, TTypeKind Kind, const char* TypeName)
    {
        TPropInfo p;
        p.Name = Name;
        p.Kind = Kind;
        p.TypeName = TypeName;
        return p;
    }
    TPropList FList;
};

// Called for each property found by EnumProperties, with the object that owns it.
using TEnumPropertyProc = std::function<void(TPersistent* Instance, const TPropInfo& PropInfo)>;

// Calls Proc for every published property of Instance whose kind is in TypeKinds, in list order.
// After a class-kind property that holds a persistent object, walks that object the same way
// and, when it is a collection, each of its items in index order. An object already on the
// current path is not walked again.
void EnumProperties(TPersistent* Instance, TTypeKinds TypeKinds, const TEnumPropertyProc& Proc);

// Copies every published property of Source whose kind is in TypeKinds to the property of the
// same name of Dest: ordinal, floating-point, string and object-reference values. Properties
// Dest lacks or cannot write are passed over.
void AssignProperties(TPersistent* Source, TPersistent* Dest, TTypeKinds TypeKinds);

// Ordinal and string access by name; raises EPropertyError for an unknown property or kind.
class EPropertyError : public Exception { using Exception::Exception; };
int64_t GetOrdProp(const TPersistent* Instance, const AnsiString& Name);
void SetOrdProp(TPersistent* Instance, const AnsiString& Name, int64_t Value);
AnsiString GetStrProp(const TPersistent* Instance, const AnsiString& Name);
void SetStrProp(TPersistent* Instance, const AnsiString& Name, const AnsiString& Value);
TPersistent* GetObjectProp(const TPersistent* Instance, const AnsiString& Name);

// The published state of Instance as text lines "path=value": nested objects as "Name.Sub",
// string lists and collections as "Name.Count" and "Name[i]" (an item's properties under
// "Name[i].Sub"). Strings are escaped so that each value is one line ("\\", "\r", "\n").
void WritePropertiesText(TPersistent* Instance, TStrings* Lines);
// Sets the properties named in Lines; properties the lines do not name keep their values.
// A string list or collection named by its count is replaced as a whole.
void ReadPropertiesText(TStrings* Lines, TPersistent* Instance);
