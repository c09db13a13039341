/*
 * Exercises StringT for wide and UTF-8 text: copies share one buffer, Lock hands out a private
 * writable buffer that Unlock measures again, and empty text always points at one shared buffer
 * per character type. ExpectExactBuffer backs many tests by checking the stored length against a
 * terminator scan. The rest covers range clamping in Mid, Insert and FindOneOf, case handling,
 * bounded Format, conversion with U+FFFD for ill-formed input, and copies released across threads.
 */
#include "framework/utilities/StringT.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Orvo;

namespace
{

// An unlocked length comes from the buffer size; agreeing with a scan proves the size invariant.
template <class S> void ExpectExactBuffer(const S& text, std::int32_t length)
{
    using Char = std::remove_cvref_t<decltype(*text.GetData())>;
    EXPECT_EQ(text.GetLength(), length);
    EXPECT_EQ(std::char_traits<Char>::length(text.GetData()), static_cast<std::size_t>(length));
}

} // namespace

TEST(StringTTest, DefaultAndEmptyStringsShareOneBufferPerCharacterType)
{
    const StringW a;
    const StringW b(L"");
    // A null pointer and a lone NUL character build the same shared empty buffer as the default
    // constructor.
    const StringW c(static_cast<const wchar_t*>(nullptr));
    const StringW d(L'\0');
    EXPECT_EQ(a.GetData(), b.GetData());
    EXPECT_EQ(a.GetData(), c.GetData());
    EXPECT_EQ(a.GetData(), d.GetData());
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetLength(), 0);
    EXPECT_EQ(StringU8().GetData(), StringU8("").GetData());
    EXPECT_EQ(StringU8().GetData()[0], '\0');
}

TEST(StringTTest, ConstructionFromCharactersHonoursTheMaximumLength)
{
    // The second argument caps the characters read; reading stops earlier at a terminator, and
    // zero or a negative cap gives empty text.
    EXPECT_EQ(StringW(L"abcdef", 3), L"abc");
    EXPECT_EQ(StringW(L"abc", 10), L"abc");
    EXPECT_EQ(StringW(L"abc", 0), L"");
    EXPECT_EQ(StringW(L"abc", -4), L"");
    EXPECT_EQ(StringW(L'x'), L"x");
    EXPECT_EQ(StringU8('x'), "x");
    ExpectExactBuffer(StringW(L"abcdef", 3), 3);
}

TEST(StringTTest, CopiesShareTheBufferUntilOneIsLocked)
{
    StringW original(L"shared text");
    StringW copy(original);
    EXPECT_EQ(copy.GetData(), original.GetData());

    wchar_t* data = copy.Lock();
    ASSERT_NE(data, nullptr);
    // Locking a shared string detaches it into a private buffer, so the write below leaves
    // original untouched.
    EXPECT_NE(data, original.GetData());
    data[0] = L'S';
    EXPECT_EQ(copy.Unlock(), S_OK);
    EXPECT_EQ(copy, L"Shared text");
    EXPECT_EQ(original, L"shared text");
}

TEST(StringTTest, LockAndUnlockFollowTheProtocol)
{
    StringW text(L"abc");
    // With 0 the buffer keeps the current text, its terminator at index 3.
    wchar_t* data = text.Lock(0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[3], L'\0');
    EXPECT_EQ(text.Lock(), nullptr) << "a second lock without unlock";
    data[0] = L'x';
    data[1] = L'y';
    data[2] = L'\0';
    EXPECT_EQ(text.GetLength(), 2) << "a locked length stops at the first zero";
    EXPECT_EQ(text.Unlock(), S_OK);
    EXPECT_EQ(text, L"xy");
    // Unlock measures up to the first zero, so the stored length becomes 2 though three characters
    // were there before.
    ExpectExactBuffer(text, 2);
    EXPECT_EQ(text.Unlock(), S_FALSE) << "unlocking an unlocked string does nothing";
}

TEST(StringTTest, LockWithLengthGivesRoomAndUnlockMeasures)
{
    StringW text(L"ab");
    wchar_t* data = text.Lock(10);
    ASSERT_NE(data, nullptr);
    // Past the old text the buffer reads zero up to index 9, and while locked the string still
    // compares as "ab" because its length is scanned.
    EXPECT_EQ(data[9], L'\0');
    EXPECT_EQ(text, L"ab");
    for (int i = 0; i < 9; ++i)
        data[i] = static_cast<wchar_t>(L'0' + i);
    text.Unlock();
    EXPECT_EQ(text, L"012345678");
    ExpectExactBuffer(text, 9);

    StringU8 empty;
    char* narrow = empty.Lock(4);
    ASSERT_NE(narrow, nullptr);
    EXPECT_NE(narrow, StringU8().GetData()) << "the shared empty buffer is never written";
    std::strcpy(narrow, "abc");
    empty.Unlock();
    EXPECT_EQ(empty, "abc");
    // The shared empty buffer still reads empty after the write.
    EXPECT_EQ(StringU8(), "");
}

TEST(StringTTest, UnlockOfAnEmptiedTextReturnsToTheSharedEmptyBuffer)
{
    StringW text(L"abc");
    wchar_t* data = text.Lock();
    data[0] = L'\0';
    EXPECT_EQ(text.Unlock(), S_OK);
    // Unlock measures zero characters and switches to the shared empty buffer.
    EXPECT_EQ(text.GetData(), StringW().GetData());
}

TEST(StringTTest, UnlockAddsATerminatorWhenTheCallerOverwroteIt)
{
    StringW text;
    wchar_t* data = text.Lock(3);
    data[0] = L'a';
    data[1] = L'b';
    data[2] = L'c';
    // All three locked slots are written with no terminator among them, yet the length reads 3 and
    // Unlock still ends the text after them.
    EXPECT_EQ(text.GetLength(), 3);
    text.Unlock();
    EXPECT_EQ(text, L"abc");
    ExpectExactBuffer(text, 3);
}

TEST(StringTTest, CopyAndAssignmentOfALockedStringCopyCharacters)
{
    StringW locked(L"hello");
    wchar_t* data = locked.Lock(32);
    StringW copy(locked);
    // A locked buffer is not shared: the copy gets its own characters, with the length measured as
    // 5.
    EXPECT_NE(copy.GetData(), data);
    EXPECT_EQ(copy, L"hello");
    ExpectExactBuffer(copy, 5);

    StringW assigned(L"other");
    assigned = locked;
    EXPECT_NE(assigned.GetData(), data);
    EXPECT_EQ(assigned, L"hello");
    ExpectExactBuffer(assigned, 5);

    // Assigning into a locked string writes in place, cut at the locked size.
    locked = StringW(L"a much longer text than thirty-two characters");
    // The assigned text is longer than 32 characters, so 31 of them remain, leaving the last place
    // for the terminator.
    EXPECT_EQ(locked.GetData(), data);
    EXPECT_EQ(locked.GetLength(), 31);
    locked.Assign(L"", 5);
    EXPECT_EQ(locked.GetData(), data) << "an empty assignment keeps the lock";
    EXPECT_TRUE(locked.IsEmpty());
    locked.Unlock();
    // Once unlocked, the emptied text goes back to the shared empty buffer.
    EXPECT_EQ(locked.GetData(), StringW().GetData());
}

TEST(StringTTest, EqualityIsCaseSensitive)
{
    const StringW text(L"Name");
    EXPECT_TRUE(text == StringW(L"Name"));
    EXPECT_FALSE(text == StringW(L"name"));
    EXPECT_FALSE(text == StringW(L"Nam"));
    EXPECT_TRUE(text == L"Name");
    EXPECT_FALSE(text == L"Names");
    EXPECT_FALSE(text == L"Nam");
    // A null pointer compares equal to empty text and unequal to "Name".
    EXPECT_TRUE(StringW() == static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(StringW() == L"");
    EXPECT_FALSE(text == static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(text != L"other");
    EXPECT_EQ(text.CompareNoCase(StringW(L"nAME")), 0);
    // CompareNoCase returns 0 for text equal ignoring case and a negative value when the first
    // sorts earlier, "abc" before "ABD".
    EXPECT_LT(StringW(L"abc").CompareNoCase(StringW(L"ABD")), 0);
}

TEST(StringTTest, MidClampsEveryRange)
{
    struct Case
    {
        std::int32_t start;
        std::int32_t count;
        const wchar_t* expected;
    };
    const StringW text(L"abcde");
    // A negative start counts back from the end, and the part before index 0 is cut from the
    // count: -7 on five characters is -2, so count 4 keeps 2, "ab", and count 2 keeps none; a
    // start at or past the end, or a count of 0 or below, gives empty text.
    const Case cases[] = {
        {0, 5, L"abcde"},
        {1, 3, L"bcd"},
        {-2, 5, L"de"},
        {-7, 4, L"ab"},
        {-7, 2, L""},
        {10, 1, L""},
        {5, 1, L""},
        {1, 0, L""},
        {1, -3, L""},
        {3, 100, L"de"},
        {0, StringW::WholeText, L"abcde"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text.Mid(c.start, c.count), c.expected) << c.start << ", " << c.count;
    EXPECT_EQ(text.Mid(2), L"cde");
    EXPECT_EQ(text.Mid(-2), L"de");
    EXPECT_EQ(text.Left(2), L"ab");
    EXPECT_EQ(text.Left(9), L"abcde");
    ExpectExactBuffer(text.Mid(1, 3), 3);
}

TEST(StringTTest, FindOneOf)
{
    const StringW text(L"a/b\\c");
    EXPECT_EQ(text.FindOneOf(L"/\\"), 1);
    EXPECT_EQ(text.FindOneOf(L"/\\", 2), 3);
    EXPECT_EQ(text.FindOneOf(L"/\\", 4), -1);
    EXPECT_EQ(text.FindOneOf(L"/\\", 9), -1);
    // Unlike Mid, a negative start here searches from index 0, so "/" at 1 is found, and a start
    // past the end gives -1.
    EXPECT_EQ(text.FindOneOf(L"/\\", -3), 1);
    EXPECT_EQ(text.FindOneOf(L"xyz"), -1);
    EXPECT_EQ(text.FindOneOf(nullptr), -1);
}

TEST(StringTTest, CaseConversions)
{
    EXPECT_EQ(StringW(L"MiXeD 42").ToLower(), L"mixed 42");
    EXPECT_EQ(StringU8("MiXeD 42").ToLower(), "mixed 42");
    EXPECT_EQ(StringU8("MiXeD 42").ToUpper(), "MIXED 42");
    // UTF-8 sequences pass through untouched.
    EXPECT_EQ(StringU8("\xC3\xA9t\xC3\xA9").ToUpper(), "\xC3\xA9T\xC3\xA9");
    EXPECT_TRUE(StringW().ToLower().IsEmpty());
}

TEST(StringTTest, AppendAndConcatenate)
{
    StringW text(L"ab");
    const StringW other(L"cd");
    text += other;
    EXPECT_EQ(text, L"abcd");
    ExpectExactBuffer(text, 4);
    text += StringW();
    EXPECT_EQ(text, L"abcd");
    // Appending a string to itself reads its old contents, doubling "abcd".
    text += text;
    EXPECT_EQ(text, L"abcdabcd");

    const StringW shared(text);
    text += L"!";
    EXPECT_EQ(shared, L"abcdabcd") << "a shared buffer is never appended in place";
    EXPECT_EQ(text, L"abcdabcd!");

    EXPECT_EQ(StringW(L"x") + StringW(L"y") + L"z", L"xyz");
    EXPECT_EQ(StringW() + L"", L"");

    StringW locked(L"ab");
    wchar_t* data = locked.Lock(16);
    locked += StringW(L"cd");
    EXPECT_EQ(locked.GetData(), data) << "a locked buffer large enough is not moved";
    EXPECT_EQ(locked, L"abcd");
    // Text past the 16 locked places still appends whole, 26 characters in all.
    locked += StringW(L"efghijklmnopqrstuvwxyz");
    EXPECT_EQ(locked, L"abcdefghijklmnopqrstuvwxyz");
    locked.Unlock();
    ExpectExactBuffer(locked, 26);
}

TEST(StringTTest, InsertChecksThePosition)
{
    struct Case
    {
        std::int32_t position;
        HRESULT result;
        const wchar_t* expected;
    };
    // Positions 0 to the length 5 insert; 6 and -1 return E_INVALIDARG and leave the text as it
    // was, and the copy taken before never changes.
    const Case cases[] = {
        {0, S_OK, L"XYabcde"},       {2, S_OK, L"abXYcde"},        {5, S_OK, L"abcdeXY"},
        {6, E_INVALIDARG, L"abcde"}, {-1, E_INVALIDARG, L"abcde"},
    };
    for (const Case& c : cases)
    {
        StringW text(L"abcde");
        const StringW before(text);
        EXPECT_EQ(text.Insert(c.position, StringW(L"XY")), c.result) << c.position;
        EXPECT_EQ(text, c.expected) << c.position;
        EXPECT_EQ(before, L"abcde");
        ExpectExactBuffer(text, static_cast<std::int32_t>(std::wcslen(c.expected)));
    }
    StringW text(L"ac");
    EXPECT_EQ(text.Insert(1, L'b'), S_OK);
    // Position 3 equals the length of "abc", so this appends.
    EXPECT_EQ(text.Insert(3, L'd'), S_OK);
    EXPECT_EQ(text, L"abcd");
    // Inserting the text into itself uses its old contents: "ab" + "abcd" + "cd".
    EXPECT_EQ(text.Insert(2, text), S_OK);
    EXPECT_EQ(text, L"ababcdcd");

    StringW locked(L"ace");
    locked.Lock(4);
    // A string locked with room for 4 still takes inserts that grow it to 5.
    EXPECT_EQ(locked.Insert(1, StringW(L"b")), S_OK);
    EXPECT_EQ(locked.Insert(3, StringW(L"d")), S_OK);
    EXPECT_EQ(locked, L"abcde");
    locked.Unlock();
    ExpectExactBuffer(locked, 5);
}

TEST(StringTTest, ReplaceCharacters)
{
    StringW text(L"a/b\\c");
    const StringW shared(text);
    text.ReplaceCharacters(L"/\\", L'_');
    EXPECT_EQ(text, L"a_b_c");
    EXPECT_EQ(shared, L"a/b\\c");
    // Replacing with NUL leaves the text unchanged, as does a set with no matches.
    text.ReplaceCharacters(L"_", L'\0');
    EXPECT_EQ(text, L"a_b_c");
    text.ReplaceCharacters(L"xyz", L'-');
    EXPECT_EQ(text, L"a_b_c");
}

TEST(StringTTest, FormatIsPrintfStyleAndBounded)
{
    EXPECT_EQ(StringW::Format(L"%d-%ls-%.2f", 42, L"x", 1.5), L"42-x-1.50");
    EXPECT_EQ(StringU8::Format("%d-%s-%.2f", 42, "x", 1.5), "42-x-1.50");
    EXPECT_EQ(StringW::Format(L"%ls", L"plain text"), L"plain text");

    const std::wstring longWide(20000, L'w');
    // Output longer than the fixed capacity is cut to FormatCapacity - 1 characters, wide and
    // narrow alike, and the narrow result's stored length agrees with a scan.
    EXPECT_EQ(StringW::Format(L"%ls", longWide.c_str()).GetLength(), StringW::FormatCapacity - 1);
    const std::string longNarrow(20000, 'n');
    const StringU8 narrow = StringU8::Format("%s", longNarrow.c_str());
    EXPECT_EQ(narrow.GetLength(), StringU8::FormatCapacity - 1);
    ExpectExactBuffer(narrow, StringU8::FormatCapacity - 1);

    const std::wstring justFits(StringW::FormatCapacity - 1, L'f');
    // Output of exactly FormatCapacity - 1 characters comes through whole, as does a short one of
    // 300.
    EXPECT_EQ(StringW::Format(L"%ls", justFits.c_str()).GetLength(), StringW::FormatCapacity - 1);
    EXPECT_EQ(StringW::Format(L"%ls", std::wstring(300, L'm').c_str()).GetLength(), 300);
}

TEST(StringTTest, ConversionBetweenCharacterTypes)
{
    const StringW wide(L"Gr\u00FC\u00DFe \u20AC \U0001F3B5");
    const StringU8 narrow = wide.Convert();
    EXPECT_EQ(narrow, "Gr\xC3\xBC\xC3\x9F"
                      "e \xE2\x82\xAC \xF0\x9F\x8E\xB5");
    // 16 bytes: G and r one each, ü and ß two each, e and the two spaces one each, € three, and
    // U+1F3B5 four.
    ExpectExactBuffer(narrow, 16);
    const StringW back(narrow);
    EXPECT_EQ(back, wide);
    ExpectExactBuffer(back, wide.GetLength());
    // A char pointer with a maximum length converts only its first three bytes.
    EXPECT_EQ(StringW("plain", 3), L"pla");

    // Converting empty text or a null char pointer yields the shared empty buffer of the target
    // type.
    EXPECT_EQ(StringU8(StringW()).GetData(), StringU8().GetData());
    EXPECT_EQ(StringW(static_cast<const char*>(nullptr)).GetData(), StringW().GetData());

    // A lone high surrogate is not a character: it comes back as U+FFFD.
    const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
    EXPECT_EQ(StringW(StringW(lone).Convert()), L"a\uFFFDb");
    // A stray C0 byte in UTF-8 input becomes U+FFFD as well.
    EXPECT_EQ(StringW("bad \xC0 byte"), L"bad \uFFFD byte");
}

TEST(StringTTest, CopiesCrossThreads)
{
    // Each thread publishes fresh strings and copies its neighbour's, so buffers are created on
    // one thread and released last on another.
    constexpr int threadCount = 4;
    const StringW source(L"a text that many threads copy and release at the same time");
    std::mutex slotsLock;
    StringW slots[threadCount];
    std::atomic<bool> mismatch{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 2000; ++i)
                {
                    StringW own = source;
                    own += StringW::Format(L" %d", i);
                    StringW neighbour;
                    {
                        // The mutex guards only the slots array; buffer counts change outside it
                        // too, whenever own, neighbour and prefix go out of scope.
                        const std::lock_guard<std::mutex> guard(slotsLock);
                        slots[t] = own;
                        neighbour = slots[(t + 1) % threadCount];
                    }
                    const StringW prefix = neighbour.Left(source.GetLength());
                    // An empty neighbour means that thread has not published yet.
                    if (!neighbour.IsEmpty() && prefix != source)
                        mismatch = true;
                    // A copy of source must still equal it, and a new empty string must stay empty
                    // while buffers are shared across threads.
                    if (StringW(source) != source || !StringW().IsEmpty())
                        mismatch = true;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(mismatch);
    EXPECT_EQ(source, L"a text that many threads copy and release at the same time");
}
