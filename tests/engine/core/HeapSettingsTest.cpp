#include "engine/core/HeapSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// Blocks the C library maps on their own, which go back to the system when freed.
size_t OwnMappings() {
    return mallinfo2().hblks;
}
#endif

// Left to itself, glibc stops mapping blocks of a size it has seen freed, and
// keeps them in the heap; set, a large block is mapped and handed back even
// after a larger one was freed.
TEST(HeapSettingsTest, LargeBlocksAreMappedAndHandedBackAfterABiggerOneWasFreed) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs glibc's own allocator";
#else
    engine::HeapSettings::HandLargeBlocksBack();
    // Sizes no free piece of the test program's heap has (a block is only
    // mapped when the heap cannot serve it); glibc raises its threshold to a
    // freed mapped block's size up to 32 MiB.
    void* big = std::malloc(24u << 20);
    ASSERT_NE(big, nullptr);
    static_cast<volatile char*>(big)[0] = 1;  // used, so not left out by the compiler
    std::free(big);
    const size_t before = OwnMappings();
    void* block = std::malloc(16u << 20);
    ASSERT_NE(block, nullptr);
    static_cast<volatile char*>(block)[0] = 1;
    EXPECT_EQ(OwnMappings(), before + 1);
    std::free(block);
    EXPECT_EQ(OwnMappings(), before);
#endif
}

}  // namespace
