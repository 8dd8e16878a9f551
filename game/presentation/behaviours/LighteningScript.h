#pragma once
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace game {

// A jagged bolt from this object to `target`, redrawn framesPerSecond times a
// second, its texture one tile of a columns x rows sprite sheet.
class LighteningScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::MaterialRef mat;
    int columns = 2;
    int rows = 8;
    float framesPerSecond = 10;
    bool randomize = false;
    int points = 5;
    float pointsDisplacement = 0.1f;
    float lineScale = 1;
    bool distanceBasedDisplacement = true;
    bool zDisplacement = false;

    const std::vector<engine::Vector2>& offsets() const { return offsets_; }
    int index() const { return index_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Redraw();
    void DrawOnce();
    static engine::Vector2 Tile(int i, int columns, int rows);

    int max_ = 0;
    int index_ = 0;
    bool run_ = false;
    engine::Ref<engine::LineRenderer> line_;
    std::vector<engine::Vector2> offsets_;
};

}  // namespace game
