// Two-phase creation: AfterConstruction reaches the most-derived class, and its failure frees the object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Classes.h"

namespace {

std::vector<std::string> g_log;

class TBase : public TComponent {
public:
    ~TBase() override { g_log.push_back("destroyed"); }
    void AfterConstruction() override
    {
        TComponent::AfterConstruction();
        Hook();
    }

protected:
    explicit TBase(TComponent* AOwner) : TComponent(AOwner) {}
    friend struct ::TCreation;
    virtual void Hook() { g_log.push_back("base hook"); }
};

class TDerived : public TBase {
protected:
    explicit TDerived(TComponent* AOwner, bool AFail) : TBase(AOwner), FFail(AFail) {}
    friend struct ::TCreation;
    void Hook() override
    {
        g_log.push_back("derived hook");
        if (FFail) throw Exception("hook failed");
    }

private:
    bool FFail;  // set by the derived constructor, which has run when the hook is called
};

TEST(Creation, AfterConstructionRunsTheMostDerivedHookAndAFailureFreesTheObject)
{
    g_log.clear();
    TComponent owner(nullptr);
    TDerived* made = NewObject<TDerived>(&owner, false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"derived hook"}));
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), made);

    g_log.clear();
    EXPECT_THROW(NewObject<TDerived>(&owner, true), Exception);
    EXPECT_EQ(g_log, (std::vector<std::string>{"derived hook", "destroyed"}));
    EXPECT_EQ(owner.ComponentCount(), 1);  // the failed one left its owner too
}

}  // namespace
