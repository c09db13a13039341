/*
 * Checks that a string wrapped in LWrapperStringable acts as a counted, taggable object: ToString
 * works through a base pointer, a tag can be set and read back, and SetValue is visible through a
 * cast back.
 */
#include "framework/utilities/LWrapperStringable.h"

#include "framework/objectbase/LTaggableObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/StringFormat.h"

#include <gtest/gtest.h>

using namespace Orvo;

TEST(LWrapperStringableTest, AStringTravelsAsATaggableObject)
{
    using WrappedString = LWrapperStringable<StringW, StringToString, LTaggableObject>;
    const auto wrapped = MakeRC<WrappedString>(StringW(L"44.1 Hz"));
    const RCPtr<LRefCountedObject> asObject(wrapped);
    EXPECT_EQ(asObject->ToString(), L"44.1 Hz");

    wrapped->SetTag(MakeRC<WrappedString>(StringW(L"tag")));
    EXPECT_EQ(wrapped->GetTag()->ToString(), L"tag");

    wrapped->SetValue(StringW(L"48 Hz"));
    // Casting the base pointer back reaches the same object, so the new value shows.
    EXPECT_EQ(RCPtr<WrappedString>(asObject)->GetValue(), L"48 Hz");
}
