/*
 * Checks the two lookups of StringArrayW: FindIdentical compares buffer addresses, and Find
 * compares text from the first element on, with its second argument choosing case sensitivity.
 */
#include "framework/utilities/StringArrayT.h"

#include <gtest/gtest.h>

using namespace Orvo;

TEST(StringArrayTTest, FindIdenticalMatchesTheBufferNotTheText)
{
    StringArrayW names;
    const StringW first(L"NID_IDLE");
    names.Add(first);
    names.Add(StringW(L"NID_IDLE"));
    names.Add(StringW(L"NID_APP_EXIT_REQ"));
    EXPECT_EQ(names.FindIdentical(first.GetData()), 0);
    EXPECT_EQ(names.FindIdentical(names.GetAt(1)->GetData()), 1);
    // Equal text in a separate buffer is not identical, while index 0 matched first above because
    // the stored copy shares its buffer.
    EXPECT_EQ(names.FindIdentical(StringW(L"NID_IDLE").GetData()), -1);
    EXPECT_EQ(names.FindIdentical(nullptr), -1);
}

TEST(StringArrayTTest, FindSearchesFromTheFirstWithOrWithoutCase)
{
    const StringArrayW names = {StringW(L"Alpha"), StringW(L"beta"), StringW(L"BETA")};
    EXPECT_EQ(names.Find(StringW(L"BETA"), true), 2);
    // Ignoring case, the earlier "beta" matches before "BETA".
    EXPECT_EQ(names.Find(StringW(L"BETA"), false), 1);
    EXPECT_EQ(names.Find(StringW(L"alpha"), true), -1);
    EXPECT_EQ(names.Find(StringW(L"alpha"), false), 0);
    EXPECT_EQ(names.Find(StringW(L"gamma"), false), -1);
    EXPECT_EQ(StringArrayW().Find(StringW(), true), -1);
}
