// When settings objects and tokenizer listener lists notify, and file-extension lookup.
#include <gtest/gtest.h>

#include "editor/veClasses.h"

namespace {

// A settings object with one value and one owned sub-object, written as the editor's option
// objects are.
class TSample : public TNotifyPersistent {
public:
    // The child is built with WithChild false, so it has no child of its own; otherwise
    // construction would recurse without end.
    explicit TSample(bool WithChild = true)
    {
        if (!WithChild) return;
        FChild = std::make_unique<TSample>(false);
        // The child's changes feed into this object's change link, so they reach this object's
        // listeners with this object as sender.
        FChild->OnChange = ChangedLink();
    }
    int Value() const { return FValue; }
    void SetValue(int v)
    {
        // An unchanged value returns before Changed, so it causes no notice.
        if (v == FValue) return;
        FValue = v;
        Changed();
    }
    TSample* Child() const { return FChild.get(); }
    void Assign(TPersistent* Source) override
    {
        auto* src = dynamic_cast<TSample*>(Source);
        // A null pointer or another type fails the cast and goes to the base Assign, which the
        // test expects to throw EConvertError on null.
        if (!src) return TNotifyPersistent::Assign(Source);
        // The bracket folds the value change and the child's change into one notice at EndUpdate.
        BeginUpdate();
        SetValue(src->FValue);
        if (FChild && src->FChild) FChild->Assign(src->FChild.get());
        EndUpdate();
    }

private:
    int FValue = 0;
    std::unique_ptr<TSample> FChild;
};

struct Counter {
    int Calls = 0;
    TObject* LastSender = nullptr;
    void Handler(TObject* Sender)
    {
        ++Calls;
        LastSender = Sender;
    }
};

TEST(NotifyPersistent, SendsOneNotificationPerChangeAndNonePerUnchangedValue)
{
    TSample s;
    Counter c;
    s.OnChange = [&](TObject* o) { c.Handler(o); };
    // 0 is the starting value, so nothing is sent.
    s.SetValue(0);
    EXPECT_EQ(c.Calls, 0);
    s.SetValue(5);
    EXPECT_EQ(c.Calls, 1);
    EXPECT_EQ(c.LastSender, &s);
}

TEST(NotifyPersistent, UpdateBracketsCollapseChangesIntoOneNotificationAtTheOutermostEnd)
{
    TSample s;
    int calls = 0;
    s.OnChange = [&](TObject*) { ++calls; };

    s.BeginUpdate();
    s.SetValue(1);
    s.SetValue(2);
    s.SetValue(3);
    s.EndUpdate();
    EXPECT_EQ(calls, 1);

    s.BeginUpdate();
    s.BeginUpdate();
    s.SetValue(4);
    // The inner EndUpdate sends nothing; only the outermost one reports.
    s.EndUpdate();
    EXPECT_EQ(calls, 1);
    s.EndUpdate();
    EXPECT_EQ(calls, 2);

    // The closing EndUpdate reports even when nothing changed.
    s.BeginUpdate();
    s.EndUpdate();
    EXPECT_EQ(calls, 3);
}

TEST(NotifyPersistent, SubObjectChangesClimbToTheOwnerOnceAndAssignNotifiesOnce)
{
    TSample a, b;
    int calls = 0;
    TObject* sender = nullptr;
    a.OnChange = [&](TObject* o) {
        ++calls;
        sender = o;
    };
    // The child's change reaches a's listener once, reported with a as sender.
    a.Child()->SetValue(7);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, &a);

    // ChangedProc ignores its own object as sender.
    a.ChangedProc(&a);
    EXPECT_EQ(calls, 1);

    b.SetValue(1);
    b.Child()->SetValue(2);
    // b's setup does not touch this counter; the reset isolates the notices caused by Assign.
    calls = 0;
    a.Assign(&b);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a.Value(), 1);
    EXPECT_EQ(a.Child()->Value(), 2);
    EXPECT_THROW(a.Assign(nullptr), EConvertError);
}

TEST(NotifyEventList, CallsListenersInOrderWithTheOwnerAndRemovesOneCopyAtATime)
{
    TComponent owner(nullptr);
    // The owner is the sender that every listener receives.
    TNotifyEventList list(&owner);
    std::vector<int> order;
    struct Listener {
        std::vector<int>* Order;
        int Id;
        void Changed(TObject* Sender)
        {
            EXPECT_NE(Sender, nullptr);
            Order->push_back(Id);
        }
    };
    Listener one{&order, 1}, two{&order, 2};
    list.Add(TNotifyMethod::Bind(&one, &Listener::Changed));
    list.Add(TNotifyMethod::Bind(&two, &Listener::Changed));
    // The same binding added twice is kept twice and called twice.
    list.Add(TNotifyMethod::Bind(&one, &Listener::Changed));
    list.Changed();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));

    order.clear();
    // Remove drops one copy only, the later one: the order left is 1 then 2.
    list.Remove(TNotifyMethod::Bind(&one, &Listener::Changed));
    list.Changed();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    // Removing something never registered changes nothing; an update holds the calls back.
    Listener three{&order, 3};
    list.Remove(TNotifyMethod::Bind(&three, &Listener::Changed));
    EXPECT_EQ(list.Count(), 2);
    order.clear();
    // A Changed call during an update is held back and delivered once at EndUpdate.
    list.BeginUpdate();
    list.Changed();
    EXPECT_TRUE(order.empty());
    list.EndUpdate();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(NotifyEventList, ListenersRemovedDuringACallAreNotCalledAndTheOthersAreNotSkipped)
{
    TComponent owner(nullptr);
    TNotifyEventList list(&owner);
    Counter second, third;
    struct Remover {
        TNotifyEventList* List;
        Counter* Victim;
        int Calls = 0;
        void Changed(TObject*)
        {
            ++Calls;
            // During its call, the first listener removes itself and the third one.
            List->Remove(TNotifyMethod::Bind(this, &Remover::Changed));
            List->Remove(TNotifyMethod::Bind(Victim, &Counter::Handler));
        }
    };
    Remover first{&list, &third};
    list.Add(TNotifyMethod::Bind(&first, &Remover::Changed));
    list.Add(TNotifyMethod::Bind(&second, &Counter::Handler));
    list.Add(TNotifyMethod::Bind(&third, &Counter::Handler));
    // The second listener is still called despite the removals ahead of it, and the removed third
    // is not.
    list.Changed();
    EXPECT_EQ(first.Calls, 1);
    EXPECT_EQ(second.Calls, 1);
    EXPECT_EQ(second.LastSender, &owner);
    EXPECT_EQ(third.Calls, 0);
    list.Changed();
    EXPECT_EQ(first.Calls, 1);
    EXPECT_EQ(second.Calls, 2);
}

TEST(NotifyEventList, AListenerAddedDuringACallWaitsAndOneThatDestroysTheListEndsTheWalk)
{
    TComponent owner(nullptr);
    // Allocated with new, because a listener deletes the list during a walk.
    auto* list = new TNotifyEventList(&owner);
    Counter late, after;
    struct Actor {
        // A reference to the test's pointer, so the listener can set it to null after deleting the
        // list.
        TNotifyEventList*& List;
        Counter* Late;
        int Calls = 0;
        void Changed(TObject*)
        {
            // The first call adds a listener; the second deletes the list.
            if (++Calls == 1) {
                List->Add(TNotifyMethod::Bind(Late, &Counter::Handler));
            } else {
                delete List;
                List = nullptr;
            }
        }
    };
    Actor actor{list, &late};
    list->Add(TNotifyMethod::Bind(&actor, &Actor::Changed));
    list->Add(TNotifyMethod::Bind(&after, &Counter::Handler));
    list->Changed();
    // A listener added during a walk is not called in that same walk.
    EXPECT_EQ(late.Calls, 0);
    EXPECT_EQ(after.Calls, 1);
    list->Changed();  // the first listener destroys the list: nobody after it is called
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(after.Calls, 1);
    EXPECT_EQ(late.Calls, 0);
}

TEST(FileExtComponent, FindsExtensionsWithoutLetterCaseAndCopiesAssignedLists)
{
    auto c = MakeObject<TFileExtComponent>(nullptr);
    TStringList exts;
    exts.Add(".htm");
    exts.Add(".shtml");
    // The duplicate ".htm" is dropped, leaving two entries.
    exts.Add(".htm");
    c->SetFileExtList(&exts);
    EXPECT_EQ(c->FileExtList()->Count(), 2);
    // The lookup ignores letter case.
    EXPECT_TRUE(c->HasExt(".HTM"));
    EXPECT_TRUE(c->HasExt(".shtml"));
    EXPECT_FALSE(c->HasExt(".html"));
    // The component keeps its own copy, so clearing the source list does not affect it.
    exts.Clear();
    EXPECT_TRUE(c->HasExt(".htm"));
}

}  // namespace
