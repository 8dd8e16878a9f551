/*
 * Picks the mesh to draw: one set from code wins outright, otherwise the shape fields are looked
 * up in RenderAssets. The last request is remembered, so a field edit takes effect at the next
 * mesh() call without any notification.
 */
#include "engine/render/MeshFilter.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderAssets.h"

namespace engine {

MeshShape FieldCodec<MeshShape>::Read(const nlohmann::json& j, LoadContext&) {
    MeshShape s;
    // The type check must come first, because get<std::string>() on a number would throw the JSON
    // library's own error instead of the FieldError below.
    if (j.is_string() && ProceduralMesh::ShapeFromName(j.get<std::string>(), s)) return s;
    throw FieldError(
        "expected a shape name (Box, RoundedBox, Cylinder, Wheel, Capsule, Sphere, "
        "Plane, RoadStrip, Kerb, Shelter, Pole), got " +
        j.dump());
}

MeshRef MeshFilter::mesh() {
    if (custom_) return custom_;
    // Asked for every frame by the renderer: only a changed shape costs a lookup.
    bool same = cached_ && cachedSpec_.shape == shape && cachedSpec_.size == size &&
                cachedSpec_.radius == radius && cachedSpec_.segments == segments;
    if (!same) {
        cachedSpec_ = desc();
        cached_ = RenderAssets::Current().GetMesh(cachedSpec_);
    }
    return cached_;
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::MeshFilter, "MeshFilter") {
    type.Field("shape", &engine::MeshFilter::shape)
        .Field("size", &engine::MeshFilter::size)
        .Field("radius", &engine::MeshFilter::radius)
        .Field("segments", &engine::MeshFilter::segments);
}
