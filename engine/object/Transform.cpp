/*
 * Stores a pose local to the parent and derives world values by recursing up the parent chain,
 * with nothing cached. World setters convert their input into the parent's frame and store the
 * local result. Pose setters and reparenting end in Touch, which pushes a version change down the
 * subtree. Parent and child links are kept in both directions, so SetParent has to update both
 * sides.
 */
#include "engine/object/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"

namespace engine {

// Descendants are touched too because their world pose follows this one. For an object with three
// leaf children, four versions go up by 1 and changes_ goes up by 4.
void Transform::Touch() {
    ++version_;
    ++changes_;
    for (GameObject* c : children_) c->transform().Touch();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalizing on each store keeps rounding errors from building up when Rotate repeatedly
    // multiplies onto the stored value.
    localRotation_ = q.Normalized();
    Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    // TransformPoint asks the parent for its own position, rotation and scale, and each of those
    // walks the rest of the chain, so the cost grows faster than the depth.
    return parent_->transform().TransformPoint(localPosition_);
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->transform().rotation() * localRotation_;
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return Vector3::Scale(parent_->transform().lossyScale(), localScale_);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale comes first, then rotation, then translation. With scale 2, no rotation and position
    // (5, 0, 0), local (1, 0, 0) becomes (7, 0, 0).
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 s = lossyScale();
    Vector3 d = rotation().Inverse() * (world - position());
    // An axis with zero scale cannot be inverted, so its coordinate becomes 0 instead of infinity
    // or NaN.
    auto safe = [](float v, float by) { return by != 0 ? v / by : 0.0f; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

void Transform::SetPosition(const Vector3& world) {
    localPosition_ = parent_ ? parent_->transform().InverseTransformPoint(world) : world;
    Touch();
}

void Transform::SetRotation(const Quaternion& world) {
    localRotation_ =
        (parent_ ? parent_->transform().rotation().Inverse() * world : world).Normalized();
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

bool Transform::IsChildOf(const GameObject& ancestor) const {
    // The walk starts at the owner itself, so an object counts as its own child; SetParent relies
    // on this to refuse parenting an object to itself.
    for (const GameObject* o = &owner_; o; o = o->transform().parent_)
        if (o == &ancestor) return true;
    return false;
}

GameObject* Transform::root() const {
    GameObject* o = &owner_;
    while (o->transform().parent_) o = o->transform().parent_;
    return o;
}

bool Transform::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return true;
    if (newParent && newParent->transform().IsChildOf(owner_)) {
        Log::Error("cannot parent '" + owner_.name + "' under '" + newParent->name +
                   "': that object is the same object or one of its children");
        return false;
    }
    if (!owner_.SameSpaceAs(newParent)) {
        Log::Error("cannot parent '" + owner_.name + "' under '" + newParent->name +
                   "': a template and a scene object cannot be mixed");
        return false;
    }
    // The world pose and active state must be read before the links change, since they depend on
    // the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    bool wasActive = owner_.activeInHierarchy();
    if (parent_) {
        auto& sib = parent_->transform().children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &owner_), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->transform().children_.push_back(&owner_);
    owner_.OnParentChanged();
    if (worldPositionStays) {
        // Only position and rotation are compensated. The local scale stays, so the lossy scale
        // follows the new parent.
        localPosition_ = parent_ ? parent_->transform().InverseTransformPoint(wp) : wp;
        localRotation_ =
            (parent_ ? parent_->transform().rotation().Inverse() * wr : wr).Normalized();
    }
    Touch();
    owner_.HierarchyActivationChanged(wasActive);
    return true;
}

GameObject* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("GetChild(" + std::to_string(index) + ") on '" + owner_.name + "' which has " +
                   std::to_string(childCount()) + " children");
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->transform().children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), &owner_) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->transform().children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &owner_), sib.end());
    // Clamping happens after the removal, so among three siblings an index of 5 becomes 2, the
    // last place.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, &owner_);
}

// Empty and "." segments are skipped, so "A//B" equals "A/B" and an empty path returns this
// object. The search does not go back to try a later sibling of the same name.
GameObject* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty() || name == ".") continue;
        GameObject* next = nullptr;
        for (GameObject* c : at->children_)
            if (c->name == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = &next->transform();
    }
    return &at->owner_;
}

}  // namespace engine
