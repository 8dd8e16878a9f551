#pragma once

namespace engine {

// How the C library's allocator keeps memory. By default glibc raises its
// threshold for giving large blocks their own mapping each time one is freed,
// so after the first scene loads, the big buffers of later builds (the city,
// the navigation mesh, the driver's) come from the heap and what they leave
// stays resident. The game fixes that threshold instead.
class HeapSettings {
public:
    // Blocks of 1 MiB and more get their own mapping and go back to the
    // system when freed; free memory above 4 MiB at the heap's top is given
    // back too. Call once, first thing. Does nothing without glibc.
    static void HandLargeBlocksBack();

    static constexpr int kOwnMappingFrom = 1024 * 1024;
    static constexpr int kTrimAbove = 4 * 1024 * 1024;
};

}  // namespace engine
