#include "packages/roads/CityTessellator.h"

#include <GL/glu.h>

#include <array>
#include <deque>

namespace packages {

using engine::Vector3;

namespace {

// What the tessellator's callbacks write into. Vertices it invents where
// outlines touch are kept in a deque so their addresses stay put.
struct Session {
    float y = 0;
    std::vector<Vector3>* vertices = nullptr;
    std::vector<int> pending;  // the corners of the triangle being read
    std::vector<int>* out = nullptr;
    std::deque<std::array<GLdouble, 3>> coords;
    std::deque<int> ids;
    bool failed = false;
};

void GLAPIENTRY OnVertex(void* vertex, void* data) {
    auto* s = static_cast<Session*>(data);
    s->pending.push_back(*static_cast<int*>(vertex));
    if (s->pending.size() < 3) return;
    int a = s->pending[0], b = s->pending[1], c = s->pending[2];
    s->pending.clear();
    const auto& v = *s->vertices;
    Vector3 n = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    if (n.y == 0) return;  // a sliver with no area
    if (n.y < 0) std::swap(b, c);
    s->out->insert(s->out->end(), {a, b, c});
}

void GLAPIENTRY OnCombine(GLdouble coords[3], void* /*neighbours*/[4], GLfloat /*weights*/[4],
                          void** result, void* data) {
    auto* s = static_cast<Session*>(data);
    s->ids.push_back(static_cast<int>(s->vertices->size()));
    s->vertices->push_back({static_cast<float>(coords[0]), s->y, static_cast<float>(coords[2])});
    *result = &s->ids.back();
}

void GLAPIENTRY OnError(GLenum, void* data) {
    static_cast<Session*>(data)->failed = true;
}

// Asking for edge flags makes the tessellator hand out plain triangles only
// (no fans or strips).
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

}  // namespace

CityTriangles CityTessellator::Fill(const CityPaths& region, float y) {
    CityTriangles out;
    if (region.empty()) return out;
    GLUtesselator* tess = gluNewTess();
    if (!tess) return out;
    Session s;
    s.y = y;
    s.vertices = &out.vertices;
    s.out = &out.triangles;
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&OnError));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tess, 0, 1, 0);

    // Every corner first, so the addresses handed to the tessellator stay valid.
    size_t total = 0;
    for (const CityPath& p : region) total += p.size();
    out.vertices.reserve(total);
    for (const CityPath& p : region)
        for (const CityPoint& c : p) {
            Vector3 v = CityPolygons::ToVector(c, y);
            s.ids.push_back(static_cast<int>(out.vertices.size()));
            out.vertices.push_back(v);
            s.coords.push_back(
                {static_cast<GLdouble>(v.x), static_cast<GLdouble>(y), static_cast<GLdouble>(v.z)});
        }
    gluTessBeginPolygon(tess, &s);
    size_t k = 0;
    for (const CityPath& p : region) {
        gluTessBeginContour(tess);
        for (size_t i = 0; i < p.size(); ++i, ++k)
            gluTessVertex(tess, s.coords[k].data(), &s.ids[k]);
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (s.failed) {
        out.triangles.clear();
        out.failed = true;
    }
    return out;
}

}  // namespace packages
