#pragma once
#include <vector>

namespace game {

// The distinct random numbers the stops and spawners draw passenger kinds and
// waiting spots with.
class UniqueRandomList {
public:
    // Draws a random integer in [0, upperIndexLimit) into `lastDrawn` and
    // appends it unless `list` has it, then repeats until `list` holds at
    // least `listSize` entries (so one draw always happens). The list is not
    // cleared first. Asking for more
    // distinct numbers than the range holds would never end: the request is
    // cut to what the range can still give, with an error naming `caller`.
    static void Fill(std::vector<int>& list, int& lastDrawn, int upperIndexLimit, int listSize,
                     const char* caller);
};

}  // namespace game
