#include "engine/core/HeapSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Blocks the C library maps on their own, which go back to the system when freed.
size_t OwnMappings() {
#if defined(__GLIBC__)
    return mallinfo2().hblks;
#else
    return 0;
#endif
}

// Left to itself, glibc stops mapping blocks of a size it has seen freed, and
// keeps them in the heap; set, a large block is mapped and handed back even
// after a larger one was freed.
TEST(HeapSettingsTest, LargeBlocksAreMappedAndHandedBackAfterABiggerOneWasFreed) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs glibc's own allocator";
#else
    engine::HeapSettings::HandLargeBlocksBack();
    void* big = std::malloc(8 * 1024 * 1024);
    ASSERT_NE(big, nullptr);
    static_cast<volatile char*>(big)[0] = 1;  // used, so not left out by the compiler
    std::free(big);
    const size_t before = OwnMappings();
    void* block = std::malloc(static_cast<size_t>(engine::HeapSettings::kOwnMappingFrom) * 2);
    ASSERT_NE(block, nullptr);
    static_cast<volatile char*>(block)[0] = 1;
    EXPECT_EQ(OwnMappings(), before + 1);
    std::free(block);
    EXPECT_EQ(OwnMappings(), before);
#endif
}

}  // namespace
