#include "platform/input/InputTestSupport.h"
#include "support/TempDir.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace rk::test {
namespace {

constexpr BindingSlot kJumpKey{InputAction::Jump, BindingDevice::Keyboard, 0};

// A recording keeps the bindings it was made with, and plays its frames with them whatever
// the player's are at the replay; the player's come back when it ends.
TEST(InputBindings, ARecordingReplaysWithTheBindingsItWasMadeWith) {
    TempDir dir;
    const std::string path = dir.File("run.jsonl");
    {
        TestScene t;
        InputModule& input = InputOf(t.GetEngine());
        InputBindings rebound = InputBindings::Defaults();
        rebound.Set(kJumpKey, KeyCode::J);
        input.SetPlayerBindings(rebound);
        ASSERT_FALSE(input.StartRecording(path));
        PlaySpans(t.GetEngine(), R"({"format":"rollkey-input","spans":[{"at":2,"hold":["J"]}]})");
        t.Step(3);
        input.StopRecording();
    }
    std::ifstream in(path);
    std::string header;
    std::getline(in, header);
    EXPECT_NE(header.find(R"("Jump":"J,None,GamepadSouth,None")"), std::string::npos) << header;

    TestScene t;
    InputModule& input = InputOf(t.GetEngine());
    ASSERT_FALSE(input.LoadScript(path));
    bool jumped = false;
    for (int frame = 0; frame < 3; ++frame) {
        t.Step(1);
        jumped = jumped || input.GetActionDown(InputAction::Jump);
        EXPECT_EQ(input.Bindings().Get(kJumpKey), KeyCode::J);
    }
    EXPECT_TRUE(jumped) << "the recorded J jumps as it did";
    t.Step(1);
    EXPECT_EQ(input.Bindings(), InputBindings::Defaults()) << "the player's bindings are back";
}

} // namespace
} // namespace rk::test
