/*
 * Tests the table that links window handles to receivers. PostWindowMessage runs the receiver
 * registered under the handle before it returns, and reports whether there was one.
 * UnregisterMessageReceiver must let no call begin after it returns, because receivers capture
 * locals of their owner by reference.
 */
#include "platform/message_post.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace quillon {
namespace {

struct Received {
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

TEST(MessagePost, DeliversToTheRegisteredReceiverOnly) {
    std::vector<Received> first, second;
    const WindowHandle a = RegisterMessageReceiver([&](auto m, auto w, auto l) { first.push_back({m, w, l}); });
    const WindowHandle b = RegisterMessageReceiver([&](auto m, auto w, auto l) { second.push_back({m, w, l}); });
    ASSERT_NE(a, b);
    EXPECT_TRUE(PostWindowMessage(a, 8101, 1, -2));
    // The size is asserted first, since first[0] would be out of bounds if nothing had arrived.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].message, 8101u);
    EXPECT_EQ(first[0].wParam, 1u);
    EXPECT_EQ(first[0].lParam, -2);
    EXPECT_TRUE(second.empty());
    UnregisterMessageReceiver(a);
    UnregisterMessageReceiver(b);
}

TEST(MessagePost, PostingToAGoneOrUnknownHandleDoesNothing) {
    int calls = 0;
    const WindowHandle handle = RegisterMessageReceiver([&](auto, auto, auto) { ++calls; });
    UnregisterMessageReceiver(handle);
    EXPECT_FALSE(PostWindowMessage(handle, 1, 0, 0));
    EXPECT_FALSE(PostWindowMessage(NO_WINDOW, 1, 0, 0));
    EXPECT_EQ(calls, 0);
    // A new receiver never inherits an old handle.
    const WindowHandle next = RegisterMessageReceiver([&](auto, auto, auto) { ++calls; });
    EXPECT_NE(next, handle);
    UnregisterMessageReceiver(next);
}

// The flag is set only after UnregisterMessageReceiver has returned, so a receiver that sees it
// set was called too late. The result does not depend on how many of the 8,000 posts arrive before
// that; later ones simply find no receiver. Both variables are atomic because the four posters and
// the test thread share them.
TEST(MessagePost, NoCallAfterUnregisterEvenWithConcurrentPosters) {
    std::atomic<bool> unregistered{false};
    std::atomic<int> lateCalls{0};
    const WindowHandle handle = RegisterMessageReceiver([&](auto, auto, auto) {
        if (unregistered.load()) ++lateCalls;
    });
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) PostWindowMessage(handle, 8101, 0, i);
        });
    std::this_thread::yield();
    UnregisterMessageReceiver(handle);
    unregistered = true;
    for (auto& poster : posters) poster.join();
    EXPECT_EQ(lateCalls.load(), 0);
}

}  // namespace
}  // namespace quillon
