/*
 * Checks that an LTaggableObject holds its tag: the tag reads back through GetTag and is destroyed
 * together with its owner.
 */
#include "framework/objectbase/LTaggableObject.h"

#include "framework/objectbase/RCPtr.h"
#include "tests/framework/objectbase/TrackedObject.h"

#include <gtest/gtest.h>

namespace Orvo
{
namespace
{

using Test::TrackedObject;

TEST(LTaggableObjectTest, OwnsItsTag)
{
    auto item = MakeRC<LTaggableObject>();
    item->SetTag(MakeRC<TrackedObject>(3));
    EXPECT_EQ(RCPtr<TrackedObject>(item->GetTag())->value, 3);
    const int before = TrackedObject::live;
    item.Reset();
    EXPECT_EQ(TrackedObject::live, before - 1);
}

} // namespace
} // namespace Orvo
