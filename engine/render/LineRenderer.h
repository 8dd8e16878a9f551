#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/object/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace engine {

class RenderRegistry;

// A strip through a list of points, always turned towards the camera
// (path indicators, tow ropes, lightning). Widths and colours blend from the
// start to the end of the line.
class LineRenderer : public Component {
public:
    ~LineRenderer() override;

    std::vector<Vector3> positions;
    bool useWorldSpace = true;  // else the points move with the object
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();
    MaterialRef material;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    // Out-of-range indexes are refused with an error in the log.
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    // The points in world space.
    std::vector<Vector3> WorldPositions() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderRegistry* registry_ = nullptr;
};

}  // namespace engine
