/*
 * Covers reference-counted objects and their smart pointers, error logging and random integers.
 * The object tests watch destruction through flags and counters that live in the test, so they
 * stay readable after the object is gone. The logging tests capture standard error and count its
 * lines, which makes one line per error part of the contract.
 */
#include <core/Math.h>
#include <core/SmartPtr.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class Probe : public Core::Object {
public:
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }
    int value = 7;

private:
    bool* destroyed_;
};

class Recycled : public Core::Object {
public:
    explicit Recycled(int* finalReleases) : finalReleases_(finalReleases) {}
    int* finalReleases_;

protected:
    // This override replaces the default ending of the object's life, so it has to delete the
    // object itself after counting.
    void OnFinalRelease() override
    {
        ++*finalReleases_;
        delete this;
    }
};

TEST(Object, StartsAtZeroAndLastReleaseDestroys)
{
    bool destroyed = false;
    // Compared as a difference, since objects from elsewhere in the process may be alive.
    const std::int64_t before = Core::Object::liveObjects();
    // A new object has a count of zero and no owner; the first smart pointer takes it to one.
    auto* raw = new Probe(&destroyed);
    EXPECT_EQ(raw->referenceCount(), 0);
    EXPECT_EQ(Core::Object::liveObjects(), before + 1);
    {
        Core::SmartPtr<Probe> a(raw);
        Core::SmartPtr<Probe> b = a;
        EXPECT_EQ(raw->referenceCount(), 2);
        // Moving hands over b's reference without a new one, so the count stays at 2. After
        // a.reset() only c holds the object, and the end of the scope destroys it.
        Core::SmartPtr<Probe> c = std::move(b);
        EXPECT_TRUE(b.empty());
        EXPECT_EQ(raw->referenceCount(), 2);
        a.reset();
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Core::Object::liveObjects(), before);
}

TEST(Object, FinalReleaseIsVirtual)
{
    int finalReleases = 0;
    {
        Core::SmartPtr<Recycled> p = Core::makeObject<Recycled>(&finalReleases);
        Core::SmartPtr<Core::Object> base = p;
        Core::SmartPtr<Recycled> back = Core::dynamicCast<Recycled>(base);
        EXPECT_EQ(back.get(), p.get());
    }
    EXPECT_EQ(finalReleases, 1);
}

TEST(SmartPtr, DereferencingAnEmptyOneThrowsWithLocation)
{
    Core::SmartPtr<Probe> empty;
    testing::internal::CaptureStderr();
    try {
        (void)empty->value;
        FAIL() << "no exception";
    } catch (const Core::NullPointerException& e) {
        EXPECT_STREQ(e.what(), "an empty smart pointer was dereferenced");
        EXPECT_STREQ(e.file(), "SmartPtr");
        // The location is that of the smart pointer's own check, so this number must change
        // together with the one reported there.
        EXPECT_EQ(e.line(), 118);
    }
    EXPECT_THROW((void)*empty, Core::NullPointerException);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("an empty smart pointer was dereferenced"), std::string::npos);
    // Two dereferences failed during the capture, one through -> and one through *, hence two
    // lines.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << "one line per error";
}

TEST(Exception, LogErrorWritesOneLineWithTheLocation)
{
    // The line break inside the message must come out as a space, or the log entry would span two
    // lines.
    Core::IOException e("cannot read \"a.png\":\nno such file");
    e.initCodeLocation("ImageLoader", 42);
    testing::internal::CaptureStderr();
    Core::logError(e);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("cannot read \"a.png\": no such file"), std::string::npos) << log;
    EXPECT_NE(log.find("ImageLoader:42"), std::string::npos) << log;
}

TEST(Math, RandStaysWithinInclusiveBounds)
{
    bool sawMin = false, sawMax = false;
    // With five equally likely values, the chance that 2000 draws miss one end is about 0.8 to the
    // power 2000, which is negligible.
    for (int i = 0; i < 2000; ++i) {
        const int v = Core::Math::rand(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        sawMin |= v == -2;
        sawMax |= v == 2;
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(Core::Math::rand(5, 5), 5);
    EXPECT_THROW(Core::Math::rand(3, 1), Core::ArgumentException);
}

}  // namespace
