// Walking, copying and writing out published properties.
#include "editor/vPropUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>

#include "vcl/Collections.h"
#include "vcl/SysUtils.h"

// Scans the list in order and returns the first name that matches. A builder copies the inherited
// list before adding its own entries, so if a class repeats a base-class name, the base entry is
// the one found.
const TPropInfo* TPropList::Find(const AnsiString& Name) const
{
    for (const TPropInfo& p : FItems)
        if (AnsiSameText(p.Name, Name)) return &p;
    return nullptr;
}

// Cross-casts to TPublished, so an object whose class does not implement it yields null. A null
// Instance also yields null, because dynamic_cast of a null pointer is null.
const TPropList* GetPropList(const TPersistent* Instance)
{
    const auto* pub = dynamic_cast<const TPublished*>(Instance);
    return pub ? &pub->PublishedProperties() : nullptr;
}

const TPropInfo* GetPropInfo(const TPersistent* Instance, const AnsiString& Name)
{
    const TPropList* list = GetPropList(Instance);
    return list ? list->Find(Name) : nullptr;
}

// EnumProperties -------------------------------------------------------------------------------

namespace {

// Path holds only the objects on the current recursion chain. This stops a cycle such as A.Owner →
// B.Child → A. An object reached through two separate branches is still walked once per branch.
// Proc always sees a property before the walk descends into its object.
void Walk(TPersistent* Instance, TTypeKinds Kinds, const TEnumPropertyProc& Proc, std::vector<TPersistent*>& Path)
{
    if (!Instance || std::find(Path.begin(), Path.end(), Instance) != Path.end()) return;
    Path.push_back(Instance);
    if (const TPropList* list = GetPropList(Instance)) {
        for (const TPropInfo& p : list->Items()) {
            if (!Kinds.Contains(p.Kind)) continue;
            Proc(Instance, p);
            if (p.Kind != tkClass || !p.GetObject) continue;
            TPersistent* obj = p.GetObject(Instance);
            if (!obj) continue;
            Walk(obj, Kinds, Proc, Path);
            // A collection is walked first as an object, for its own properties, and then item by
            // item.
            if (auto* coll = dynamic_cast<TCollection*>(obj))
                for (int i = 0; i < coll->Count(); ++i) Walk(coll->Items(i), Kinds, Proc, Path);
        }
    }
    // Popping lets sibling branches reach this object again. Only re-entry through its own
    // descendants is blocked.
    Path.pop_back();
}

}  // namespace

void EnumProperties(TPersistent* Instance, TTypeKinds TypeKinds, const TEnumPropertyProc& Proc)
{
    std::vector<TPersistent*> path;
    Walk(Instance, TypeKinds, Proc, path);
}

// Pairs properties by case-insensitive name and requires equal kinds. Any missing getter or setter
// makes the pair a silent skip, never an error. Class-kind properties pass the object pointer to
// the destination setter, which decides whether to share or assign it.
void AssignProperties(TPersistent* Source, TPersistent* Dest, TTypeKinds TypeKinds)
{
    const TPropList* src = GetPropList(Source);
    const TPropList* dst = GetPropList(Dest);
    if (!src || !dst) return;
    for (const TPropInfo& s : src->Items()) {
        if (!TypeKinds.Contains(s.Kind)) continue;
        const TPropInfo* d = dst->Find(s.Name);
        // For example, a source Integer "Color" against a destination String "Color" is skipped
        // rather than converted.
        if (!d || d->Kind != s.Kind) continue;
        switch (s.Kind) {
        case tkInteger:
        case tkChar:
        case tkEnumeration:
        case tkSet:
            if (s.GetOrd && d->SetOrd) d->SetOrd(Dest, s.GetOrd(Source));
            break;
        case tkFloat:
            if (s.GetFloat && d->SetFloat) d->SetFloat(Dest, s.GetFloat(Source));
            break;
        case tkString:
            if (s.GetStr && d->SetStr) d->SetStr(Dest, s.GetStr(Source));
            break;
        case tkClass:
            if (s.GetObject && d->SetObject) d->SetObject(Dest, s.GetObject(Source));
            break;
        default:
            break;
        }
    }
}

// Access by name -------------------------------------------------------------------------------

namespace {

// Throws when the name is unknown. This includes an Instance that is null or publishes nothing,
// since GetPropInfo then returns null.
const TPropInfo& Need(const TPersistent* Instance, const AnsiString& Name)
{
    const TPropInfo* p = GetPropInfo(Instance, Name);
    if (!p) throw EPropertyError(Format("プロパティ %s は存在しません", Name.c_str()));
    return *p;
}

// Callers raise this whenever the needed accessor is absent. So SetOrdProp on a read-only ordinal
// property also reports a wrong type.
[[noreturn]] void BadKind(const AnsiString& Name)
{
    throw EPropertyError(Format("プロパティ %s の型が違います", Name.c_str()));
}

}  // namespace

int64_t GetOrdProp(const TPersistent* Instance, const AnsiString& Name)
{
    const TPropInfo& p = Need(Instance, Name);
    if (!p.GetOrd) BadKind(Name);
    return p.GetOrd(Instance);
}

void SetOrdProp(TPersistent* Instance, const AnsiString& Name, int64_t Value)
{
    const TPropInfo& p = Need(Instance, Name);
    if (!p.SetOrd) BadKind(Name);
    p.SetOrd(Instance, Value);
}

AnsiString GetStrProp(const TPersistent* Instance, const AnsiString& Name)
{
    const TPropInfo& p = Need(Instance, Name);
    if (!p.GetStr) BadKind(Name);
    return p.GetStr(Instance);
}

void SetStrProp(TPersistent* Instance, const AnsiString& Name, const AnsiString& Value)
{
    const TPropInfo& p = Need(Instance, Name);
    if (!p.SetStr) BadKind(Name);
    p.SetStr(Instance, Value);
}

TPersistent* GetObjectProp(const TPersistent* Instance, const AnsiString& Name)
{
    const TPropInfo& p = Need(Instance, Name);
    if (!p.GetObject) BadKind(Name);
    return p.GetObject(Instance);
}

// Text form ------------------------------------------------------------------------------------

namespace {

// Values are CP932 text whose trail bytes may be a backslash (0x5C): escaping and unescaping
// walk whole characters, so only a single-byte backslash is ever an escape.
AnsiString EscapeValue(const AnsiString& s)
{
    // A lead byte takes its trail byte with it unchanged, even when the trail is 0x5C. A lead byte
    // in the last position is treated as a single byte. For example, a\b followed by a line break
    // becomes a\\b\n.
    AnsiString out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < s.size()) {
            out += c;
            out += s[++i];
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

AnsiString Unescape(const AnsiString& s)
{
    AnsiString out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < s.size()) {
            out += c;
            out += s[++i];
        } else if (c == '\\' && i + 1 < s.size()) {
            const char n = s[++i];
            out += n == 'r' ? '\r' : n == 'n' ? '\n' : n;
        } else {
            out += c;
        }
    }
    return out;
}

void WriteObject(TPersistent* Instance, const AnsiString& Prefix, TStrings* Lines, std::vector<TPersistent*>& Path);

// A string list with lines "a" and "b" under Key "Items" writes Items.Count=2, Items[0]=a,
// Items[1]=b. A collection writes its count, then each item's properties under Items[i]. Any other
// object writes its properties under Items.
void WriteClassValue(TPersistent* Obj, const AnsiString& Key, TStrings* Lines, std::vector<TPersistent*>& Path)
{
    if (auto* strings = dynamic_cast<TStrings*>(Obj)) {
        Lines->Add(Key + ".Count=" + IntToStr(strings->Count()));
        for (int i = 0; i < strings->Count(); ++i)
            Lines->Add(Key + "[" + IntToStr(i) + "]=" + EscapeValue(strings->Get(i)));
    } else if (auto* coll = dynamic_cast<TCollection*>(Obj)) {
        Lines->Add(Key + ".Count=" + IntToStr(coll->Count()));
        for (int i = 0; i < coll->Count(); ++i)
            WriteObject(coll->Items(i), Key + "[" + IntToStr(i) + "].", Lines, Path);
    } else {
        WriteObject(Obj, Key + ".", Lines, Path);
    }
}

// Prefix accumulates the path, for example "" then "Font." then "Font.Style". An object already on
// Path is skipped, which keeps a cyclic object graph from recursing forever.
void WriteObject(TPersistent* Instance, const AnsiString& Prefix, TStrings* Lines, std::vector<TPersistent*>& Path)
{
    const TPropList* list = GetPropList(Instance);
    if (!list || std::find(Path.begin(), Path.end(), Instance) != Path.end()) return;
    Path.push_back(Instance);
    for (const TPropInfo& p : list->Items()) {
        const AnsiString key = Prefix + p.Name;
        switch (p.Kind) {
        case tkInteger:
        case tkChar:
        case tkEnumeration:
        case tkSet:
            if (p.GetOrd) Lines->Add(key + "=" + IntToStr(p.GetOrd(Instance)));
            break;
        case tkFloat:
            // Seventeen significant digits let strtod in ReadObject read back the same double.
            if (p.GetFloat) Lines->Add(key + "=" + Format("%.17g", p.GetFloat(Instance)));
            break;
        case tkString:
            if (p.GetStr) Lines->Add(key + "=" + EscapeValue(p.GetStr(Instance)));
            break;
        case tkClass:
            if (TPersistent* obj = p.GetObject ? p.GetObject(Instance) : nullptr)
                WriteClassValue(obj, key, Lines, Path);
            break;
        default:
            break;
        }
    }
    Path.pop_back();
}

using TValues = std::map<AnsiString, AnsiString>;

// errno is cleared first because strtoll only sets it on failure. Overflow (ERANGE), an empty
// string and trailing characters such as "12x" all return false and leave v untouched.
bool ParseInt64(const AnsiString& s, int64_t& v)
{
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long r = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    v = r;
    return true;
}

void ReadObject(const TValues& Values, const AnsiString& Prefix, TPersistent* Instance);

// A missing, unparsable or negative count leaves string lists and collections as they are. Plain
// objects are always read in place. The guard against excess rejects, for example, Count=100 when
// only five keys were parsed. That keeps a corrupt count from looping or allocating far beyond the
// input.
void ReadClassValue(const TValues& Values, const AnsiString& Key, const TPropInfo& Prop, TPersistent* Instance,
                    TPersistent* Obj)
{
    int64_t count = 0;
    auto it = Values.find(Key + ".Count");
    const bool hasCount = it != Values.end() && ParseInt64(it->second, count) && count >= 0;
    // Every entry takes a line of its own: a larger count is a broken text, not a long list.
    if (hasCount && count > static_cast<int64_t>(Values.size()))
        throw EPropertyError(Format("設定 %s.Count の値 %s は続く行の数を超えています", Key.c_str(), it->second.c_str()));
    if (auto* strings = dynamic_cast<TStrings*>(Obj)) {
        if (!hasCount) return;
        TStringList list;
        // An index absent from the text becomes an empty line. The count alone fixes the list's
        // length.
        for (int64_t i = 0; i < count; ++i) {
            auto v = Values.find(Key + "[" + IntToStr(i) + "]");
            list.Add(v == Values.end() ? AnsiString() : Unescape(v->second));
        }
        // The property's own setter decides what a new list means (copying, notifying).
        if (Prop.SetObject) Prop.SetObject(Instance, &list);
        else strings->Assign(&list);
    } else if (auto* coll = dynamic_cast<TCollection*>(Obj)) {
        if (!hasCount) return;
        {
            TUpdateLock lock(coll);
            coll->Clear();
            // The collection is emptied and rebuilt with exactly count new items. Each item is
            // filled from its "Key[i]." keys, and properties without a key keep the new item's
            // defaults.
            for (int64_t i = 0; i < count; ++i) ReadObject(Values, Key + "[" + IntToStr(i) + "].", coll->Add());
        }
    } else {
        // The held object is updated in place; SetObject is not called for it.
        ReadObject(Values, Key + ".", Obj);
    }
}

// Only properties whose key appears are set. Values that fail to parse are ignored without error.
// Class-kind properties are always descended into, because their keys live under the prefix rather
// than at the key itself.
void ReadObject(const TValues& Values, const AnsiString& Prefix, TPersistent* Instance)
{
    const TPropList* list = GetPropList(Instance);
    if (!list) return;
    for (const TPropInfo& p : list->Items()) {
        const AnsiString key = Prefix + p.Name;
        if (p.Kind == tkClass) {
            if (TPersistent* obj = p.GetObject ? p.GetObject(Instance) : nullptr)
                ReadClassValue(Values, key, p, Instance, obj);
            continue;
        }
        auto it = Values.find(key);
        if (it == Values.end()) continue;
        switch (p.Kind) {
        case tkInteger:
        case tkChar:
        case tkEnumeration:
        case tkSet: {
            int64_t v;
            if (p.SetOrd && ParseInt64(it->second, v)) p.SetOrd(Instance, v);
            break;
        }
        case tkFloat:
            if (p.SetFloat) {
                char* end = nullptr;
                const double v = std::strtod(it->second.c_str(), &end);
                // The parse must consume at least one character and end exactly at the string's
                // end. So "1.5" is applied, while "" and "1.5x" are dropped.
                if (end != it->second.c_str() && *end == '\0') p.SetFloat(Instance, v);
            }
            break;
        case tkString:
            if (p.SetStr) p.SetStr(Instance, Unescape(it->second));
            break;
        default:
            break;
        }
    }
}

}  // namespace

void WritePropertiesText(TPersistent* Instance, TStrings* Lines)
{
    std::vector<TPersistent*> path;
    TUpdateLock lock(Lines);
    // Lines is cleared first, so the result holds only this object's state.
    Lines->Clear();
    WriteObject(Instance, "", Lines, path);
}

namespace {

// Each line is split at its first '=', so values may contain '=' but keys may not. Lines without
// '=' are skipped. With a duplicate key, emplace keeps the first occurrence.
TValues ParseValues(TStrings* Lines)
{
    TValues values;
    for (int i = 0; i < Lines->Count(); ++i) {
        const AnsiString line = Lines->Get(i);
        const size_t eq = line.find('=');
        if (eq == AnsiString::npos) continue;
        values.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return values;
}

}  // namespace

void ReadPropertiesText(TStrings* Lines, TPersistent* Instance)
{
    const TValues values = ParseValues(Lines);
    // A text that turns out broken half-way leaves the object as it was: what had been set is
    // put back from a copy of the state before.
    TStringList before;
    // The snapshot is taken with the same writer, so the restore covers exactly what the text form
    // can express.
    WritePropertiesText(Instance, &before);
    try {
        ReadObject(values, "", Instance);
    } catch (...) {
        try {
            // An error during the restore is swallowed. The rethrow below then reports the
            // original error, not the one from the restore.
            ReadObject(ParseValues(&before), "", Instance);
        } catch (...) {
        }
        throw;
    }
}
