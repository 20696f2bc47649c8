// Notification base classes.
#include "editor/veClasses.h"

#include "editor/vStreamUtils.h"

// TNotifyPersistent ----------------------------------------------------------------------------

void TNotifyPersistent::Changed()
{
    // Only the outermost level reports: while BeginUpdate has raised FUpdateCount, changes stay
    // silent, and an object with no OnChange handler reports nothing.
    if (FUpdateCount == 0 && OnChange) OnChange(this);
}

void TNotifyPersistent::EndUpdate()
{
    // Decrementing before Changed means only the EndUpdate that brings the count back to zero
    // reaches OnChange, whether or not anything changed in between.
    --FUpdateCount;
    Changed();
}

void TNotifyPersistent::ChangedProc(TObject* Sender)
{
    // A change sent by this object itself is not reported a second time.
    if (Sender != this) Changed();
}

const TPropList& TNotifyPersistent::Props()
{
    static const TPropList list;
    return list;
}

// TNotifyCollection ----------------------------------------------------------------------------

void TNotifyCollection::ChangedProc(TObject* Sender)
{
    if (Sender != this) Changed();
}

void TNotifyCollection::Update(TCollectionItem*)
{
    // Any item update goes straight to OnChange, with no update count to hold it back.
    if (OnChange) OnChange(this);
}

// TMethodList, TNotifyEventList ----------------------------------------------------------------

int TMethodList::Add(const TNotifyMethod& Method)
{
    FItems.Add(Method);
    // The new handler is the last entry, so its index is one less than the count; a duplicate is
    // added as a second entry.
    return Count() - 1;
}

void TMethodList::Remove(const TNotifyMethod& Method)
{
    // The search runs from the end, so of a handler added twice, the later entry goes first.
    for (int i = Count() - 1; i >= 0; --i) {
        if (FItems.Items(i).SameAs(Method)) {
            FItems.Delete(i);
            return;
        }
    }
}

void TMethodList::CallAll(TObject* Sender)
{
    FItems.ForEach([Sender](const TNotifyMethod& M) {
        // An entry whose Call is empty is skipped.
        if (M.Call) M.Call(Sender);
    });
}

void TNotifyEventList::Changed()
{
    // The owner given at construction is the sender, so listeners receive the tokenizer, not the
    // list.
    if (FUpdateCount == 0) FMethodList->CallAll(GetOwner());
}

// TStoreComponent ------------------------------------------------------------------------------

void TStoreComponent::WriteIni(const AnsiString& FileName, const AnsiString& Section, const AnsiString& Ident)
{
    TStringList lines;
    WritePropertiesText(this, &lines);
    TMemoryStream stream;
    const AnsiString text = lines.Text();
    // The property lines go into the stream as one block of text.
    stream.WriteBuffer(text.data(), static_cast<long>(text.size()));
    // The stream is rewound so that IniWriteStream reads it from its first byte.
    stream.SetPosition(0);
    IniWriteStream(&stream, FileName, Section, Ident);
}

void TStoreComponent::ReadIni(const AnsiString& FileName, const AnsiString& Section, const AnsiString& Ident)
{
    TMemoryStream stream;
    IniReadStream(&stream, FileName, Section, Ident);
    // An empty stream means nothing is stored under Ident, and every property keeps its value.
    if (stream.Size() == 0) return;
    TStringList lines;
    lines.SetText(AnsiString(stream.Memory(), static_cast<size_t>(stream.Size())));
    ReadPropertiesText(&lines, this);
}

const TPropList& TStoreComponent::Props()
{
    static const TPropList list;
    return list;
}

// TFileExtComponent ----------------------------------------------------------------------------

TFileExtComponent::TFileExtComponent(TComponent* AOwner) : TStoreComponent(AOwner) {}

void TFileExtComponent::AfterConstruction()
{
    TStoreComponent::AfterConstruction();
    // The list comes from the virtual factory, so a subclass's CreateSortedList is used; it must
    // exist before InitFileExtList fills it.
    FFileExtList = CreateSortedList();
    InitFileExtList();
}

std::unique_ptr<TStringList> TFileExtComponent::CreateSortedList() const
{
    auto list = std::make_unique<TStringList>();
    list->SetSorted(true);
    list->SetDuplicates(dupIgnore);
    return list;
}

void TFileExtComponent::SetFileExtList(TStrings* List) { FFileExtList->Assign(List); }

bool TFileExtComponent::HasExt(const AnsiString& Ext) const
{
    int index;
    // Find searches the sorted list; the index it returns is not needed.
    return FFileExtList->Find(Ext, index);
}

const TPropList& TFileExtComponent::Props()
{
    using C = TFileExtComponent;
    // Built once, on the first call, on top of the base list, so FileExtList follows the inherited
    // properties.
    static const TPropList list = TPropListBuilder<C>(TStoreComponent::Props())
                                      .Object<TStrings>("FileExtList", "TStrings", &C::FileExtList, &C::SetFileExtList)
                                      .Build();
    return list;
}
