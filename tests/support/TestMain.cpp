// Every test binary fails a test that leaves a Core::Object alive.
#include <core/Object.h>

#include <gtest/gtest.h>

namespace {

class LeakCheck : public testing::EmptyTestEventListener {
    std::int64_t before_ = 0;
    void OnTestStart(const testing::TestInfo&) override { before_ = Core::Object::liveObjects(); }
    void OnTestEnd(const testing::TestInfo&) override
    {
        EXPECT_EQ(Core::Object::liveObjects(), before_) << "Core::Objects leaked by this test";
    }
};

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new LeakCheck);
    return RUN_ALL_TESTS();
}
