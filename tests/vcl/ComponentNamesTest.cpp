// Finding an owned component by name: the owner's index of names agrees with a walk of its
// components in order (the first of a name, letter case ignored outside double-byte characters)
// through insertions, namings, renamings and removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

namespace {

TComponent* Walk(const TComponent& Owner, const AnsiString& Name)
{
    if (Name.empty()) return nullptr;
    for (int i = 0; i < Owner.ComponentCount(); ++i)
        if (AnsiSameText(Owner.Components(i)->Name(), Name)) return Owner.Components(i);
    return nullptr;
}

TEST(ComponentNames, FindComponentAgreesWithAWalkInOrder)
{
    // Names that differ only in letter case, and double-byte names whose second bytes are letters
    // ("\x83\x41" and "\x83\x61" are two different katakana): the case of those bytes counts.
    const std::vector<AnsiString> names = {"", "Open", "OPEN", "open", "Save", "Item1", "item1", "Tool",
                                           "\x83\x41", "\x83\x61", "A\x83\x41", "a\x83\x41", "x"};
    std::mt19937 random(54);
    auto pick = [&](size_t N) { return std::uniform_int_distribution<size_t>(0, N - 1)(random); };
    TComponent owner(nullptr);
    for (int step = 0; step < 6000; ++step) {
        const int count = owner.ComponentCount();
        switch (pick(count > 60 ? 5 : 3)) {
        case 0:
        case 1: {  // made the way a window builds: owned first, named after
            auto* c = new TComponent(&owner);
            c->SetName(names[pick(names.size())]);
            break;
        }
        case 2:
            if (count > 0) owner.Components(static_cast<int>(pick(static_cast<size_t>(count))))->SetName(names[pick(names.size())]);
            break;
        default:
            if (count > 0) delete owner.Components(static_cast<int>(pick(static_cast<size_t>(count))));
            break;
        }
        const AnsiString& wanted = names[pick(names.size())];
        ASSERT_EQ(owner.FindComponent(wanted), Walk(owner, wanted)) << "step " << step << " name " << wanted;
    }
}

TEST(ComponentNames, AComponentMovedToAnotherOwnerIsFoundThereOnly)
{
    TComponent first(nullptr), second(nullptr);
    for (int i = 0; i < 40; ++i) (new TComponent(&first))->SetName("C" + std::to_string(i));
    TComponent* moved = first.FindComponent("c7");
    ASSERT_NE(moved, nullptr);
    second.InsertComponent(moved);
    EXPECT_EQ(first.FindComponent("C7"), nullptr);
    EXPECT_EQ(second.FindComponent("C7"), moved);
    EXPECT_EQ(first.FindComponent("C8"), first.Components(7));
}

}  // namespace
