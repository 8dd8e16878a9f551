/*
 * Tops up a list with distinct random numbers by drawing, dropping repeats and drawing again. The
 * loop ends only when the size is reached, so a size that cannot be reached is lowered beforehand.
 */
#include "game/passengers/UniqueRandomList.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace game {

void UniqueRandomList::Fill(std::vector<int>& list, int& lastDrawn, int upperIndexLimit,
                            int listSize, const char* caller) {
    if (upperIndexLimit <= 0) {
        engine::Log::Error(std::string(caller) + ": no numbers below " +
                           std::to_string(upperIndexLimit) + " to draw from");
        return;
    }
    // Only numbers inside the range count towards what it can still give.
    int inRange = 0;
    for (int v : list)
        if (v >= 0 && v < upperIndexLimit) ++inRange;
    // Entries outside the range take none of its numbers. A list of 2 and 9 with a limit of 4 can
    // grow to 2 + 4 - 1 = 5 entries: 0, 1, 2, 3 and 9.
    const int reachable = static_cast<int>(list.size()) + upperIndexLimit - inRange;
    if (listSize > reachable) {
        engine::Log::Error(std::string(caller) + ": " + std::to_string(listSize) +
                           " distinct numbers asked for below " + std::to_string(upperIndexLimit) +
                           "; only " + std::to_string(reachable) + " can be had");
        listSize = reachable;
    }
    engine::Random& random = engine::Engine::Current().random();
    // Draw first, test after: even a full list gets one more draw.
    do {
        lastDrawn = random.Range(0, upperIndexLimit);
        if (std::find(list.begin(), list.end(), lastDrawn) == list.end()) list.push_back(lastDrawn);
    } while (static_cast<int>(list.size()) < listSize);
}

}  // namespace game
