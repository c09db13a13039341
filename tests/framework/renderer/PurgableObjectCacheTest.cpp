/*
 * Tests a fixed-capacity cache of ref-counted payloads keyed by 32-bit integers. Get returns a
 * reference to an entry's slot and counts as a use, and Fill stores a payload in the slot when it
 * is empty. The order of Get calls decides which entry is evicted when the cache is full. Purge
 * releases what has not been used since a use-counter stamp, and Drop or Get with true empties an
 * entry.
 */
#include "framework/renderer/PurgableObjectCache.h"

#include <gtest/gtest.h>

namespace Orvo
{
namespace
{

struct Payload : public virtual LRefCountedObject
{
    explicit Payload(int value) : value(value) {}
    int value;
};

std::size_t Bucket(const std::int32_t& key)
{
    return GetBits<8, 4>(key);
}

using Cache = PurgableObjectCache<Payload, std::int32_t, &Bucket>;

void Fill(Cache& cache, std::int32_t key)
{
    // Assigning to the returned reference stores the payload inside the cache; an empty slot is a
    // new entry or one whose object was released.
    RCPtr<Payload>& slot = cache.Get(key);
    if (!slot)
        slot = MakeRC<Payload>(key);
}

TEST(PurgableObjectCacheTest, KeepsWithinCapacityByEvictingTheLeastRecentlyUsed)
{
    Cache cache(3);
    Fill(cache, 16);
    Fill(cache, 32);
    Fill(cache, 48);
    Fill(cache, 16); // 32 is now the least recently used
    Fill(cache, 64);
    EXPECT_EQ(cache.GetObjectCount(), 3);
    EXPECT_TRUE(cache.Get(16));
    EXPECT_TRUE(cache.Get(48));
    EXPECT_TRUE(cache.Get(64));
    EXPECT_FALSE(cache.Get(32)) << "32 was evicted and comes back empty";
    // After the gets of 16, 48 and 64, 16 is the least recently used, so 32's empty entry takes
    // its place, leaving only 48 and 64 holding objects.
    EXPECT_EQ(cache.GetObjectCount(), 2) << "its new entry replaced the least recently used one";
}

TEST(PurgableObjectCacheTest, ReusesEmptiedEntriesBeforeEvicting)
{
    Cache cache(2);
    Fill(cache, 16);
    Fill(cache, 32);
    cache.Drop(16);
    Fill(cache, 48);
    EXPECT_TRUE(cache.Get(32)) << "the live entry survived";
}

TEST(PurgableObjectCacheTest, PurgeReleasesWhatWasNotUsedSinceTheStamp)
{
    Cache cache(8);
    Fill(cache, 16);
    Fill(cache, 32);
    const std::uint32_t stamp = cache.GetUseCounter();
    Fill(cache, 32);
    Fill(cache, 48);
    // The stamp is taken after 16 and 32 are filled; 32 and 48 are used after it, so only 16 is
    // released.
    EXPECT_EQ(cache.Purge(stamp), 1);
    EXPECT_EQ(cache.GetObjectCount(), 2);
    EXPECT_FALSE(cache.Get(16));
}

TEST(PurgableObjectCacheTest, DropReleasesAndGetWithDropStartsAgain)
{
    Cache cache(4);
    Fill(cache, 16);
    // With true the entry is dropped and its slot comes back empty, so the next Fill makes a new
    // payload.
    EXPECT_FALSE(cache.Get(16, true));
    Fill(cache, 16);
    EXPECT_EQ(cache.Get(16)->value, 16);
}

} // namespace
} // namespace Orvo
