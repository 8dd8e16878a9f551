/*
 * Draws a RenderList with OpenGL in two steps. RenderScene renders the shadow map and then each
 * view, either into the window or into an off-screen buffer; RenderInterface copies that buffer
 * across, draws interface and overlay on top and does the housekeeping. The two share the pending
 * state, so they run in that order for each frame. Meshes and textures are uploaded on first use,
 * looked up by id and version, and dropped by Prune. The passes rely on each other to leave depth
 * writes on and blending off, and the constructor, the destructor and the drawing calls need the
 * GL context to be current.
 */
#include "engine/render/GlRenderer.h"

// Has to come before the GL header, which declares the functions themselves, not just their
// pointer types, only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/GlShaderSources.h"

namespace engine {

namespace {

// A 4x4 matrix takes four attribute slots, so the instance matrix fills 4 to 7, after position,
// normal, texture coordinates and colour in 0 to 3.
constexpr GLuint kMatrixAttr = 4;
// Prune looks only at each 120th frame, so an unused upload goes between 601 and 720 frames after
// its last use.
constexpr size_t kPruneAfterFrames = 600;

// Returns a shader the caller owns, or throws with the driver's log, cut to the buffer's size. The
// failed shader is deleted first, so the exception leaves none behind.
GLuint Compile(GLenum kind, const std::string& src, const char* what) {
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader '") + what + "' does not compile: " + log);
    }
    return s;
}

class Program {
public:
    // Both stages get the same header and defines in front of their source, so a variant's
    // switches agree between the vertex and the fragment side.
    void Build(const char* vs, const char* fs, const char* what, gl::ShaderDialect dialect,
               const std::string& defines = {}) {
        std::string head = gl::Header(dialect) + defines;
        GLuint v = Compile(GL_VERTEX_SHADER, head + vs, what);
        GLuint f = Compile(GL_FRAGMENT_SHADER, head + fs, what);
        id_ = glCreateProgram();
        glAttachShader(id_, v);
        glAttachShader(id_, f);
        glLinkProgram(id_);
        // While attached, a shader is only marked for deletion; it lives until the program itself
        // is deleted.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(id_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(id_, sizeof log, nullptr, log);
            throw std::runtime_error(std::string("shader '") + what + "' does not link: " + log);
        }
    }
    void Release() {
        if (id_) glDeleteProgram(id_);
        id_ = 0;
    }
    void Use() const { glUseProgram(id_); }
    bool built() const { return id_ != 0; }
    // Remembers locations by name, as asking the driver for each draw is slow. A name the program
    // does not have is remembered as -1, which glUniform calls silently ignore. That is why
    // SetLitUniforms can set the same names on variants that lack some of them.
    GLint U(const char* name) {
        auto it = loc_.find(name);
        if (it != loc_.end()) return it->second;
        GLint l = glGetUniformLocation(id_, name);
        loc_[name] = l;
        return l;
    }
    // The setters from here on write to whichever program is in use, so Use must come first. The
    // matrix is already stored by columns, hence no transpose.
    void Mat(const char* n, const Matrix4x4& m) { glUniformMatrix4fv(U(n), 1, GL_FALSE, m.m); }
    void Vec3(const char* n, const Vector3& v) { glUniform3f(U(n), v.x, v.y, v.z); }
    void Rgb(const char* n, const Color& c) { glUniform3f(U(n), c.r, c.g, c.b); }
    void Rgba(const char* n, const Color& c) { glUniform4f(U(n), c.r, c.g, c.b, c.a); }
    void Int(const char* n, int v) { glUniform1i(U(n), v); }
    void Float(const char* n, float v) { glUniform1f(U(n), v); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> loc_;
};

// The uploaded copy of one mesh. It is current while version equals the mesh's own. The weak
// pointer lets Prune see that the mesh is gone without keeping it alive.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    size_t lastUsed = 0;
    std::weak_ptr<const Mesh> source;
};

// Same scheme as GpuMesh, with a single GL name. An id of zero marks an entry just created by the
// map lookup, not yet uploaded.
struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    size_t lastUsed = 0;
    std::weak_ptr<Texture> source;
};

}  // namespace

// Which variant of the lit shader a batch needs (see gl::LitDefines).
enum LitBits {
    kLit = 1,
    kTextured = 2,
    kShadows = 4,
    kVertexLight = 8,
    kSoftShadows = 16,
    // Five bits give 32 combinations, each an index into litPrograms. A further bit has to double
    // this, or LitVariant would index past the array.
    kLitVariants = 32
};

// Owns the GL objects and the state carried from pass to pass and from frame to frame. Buffers for
// instances, strips and interface are refilled for each use, while meshes and textures stay on the
// GPU between frames.
struct GlRenderer::Impl {
    gl::ShaderDialect dialect = gl::ShaderDialect::Desktop330;
    Program litPrograms[kLitVariants];  // built on first use
    Program depth, sky, strip, ui;
    // One white pixel that stands in for a missing texture: multiplying by it changes nothing, so
    // shaders need no untextured case.
    GLuint white = 0;
    // The core profile refuses to draw without a vertex array bound, even when no attributes are
    // read, as for the sky.
    GLuint emptyVao = 0;
    // Holds the matrices of one pass at a time; UploadInstances replaces its whole content.
    GLuint instanceVbo = 0;
    GLuint stripVao = 0, stripVbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;  // the 3-D view off screen
    GLuint resolveFbo = 0, resolveColor = 0;
    int sceneW = 0, sceneH = 0, sceneSamples = 0;
    size_t frameNo = 0;
    bool shadowsOn = false;  // this view samples the shadow map
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    // A member rather than a local so that its capacity is kept, and gathering matrices soon stops
    // allocating.
    std::vector<float> scratch;
    std::set<GLenum> reportedErrors;
    bool timing = false;
    std::vector<PassTime> times;
    // What RenderScene left for RenderInterface: where the views were drawn.
    struct Pending {
        bool offscreen = false, msaa = false;
        int w = 0, h = 0;
    } pending;

    // Runs one pass; with timing on, waits for the GPU on both sides of it
    // and adds its wall time to the pass's entry (views add up).
    template <class F>
    void Pass(const char* name, F draw) {
        if (!timing) {
            draw();
            return;
        }
        glFinish();
        auto start = std::chrono::steady_clock::now();
        draw();
        glFinish();
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        for (PassTime& t : times)
            if (std::strcmp(t.name, name) == 0) {
                t.ms += ms;
                return;
            }
        // Only the pointer to the name is stored, so the name must outlive the entry. String
        // literals, as used by the passes here, do.
        times.push_back({name, ms});
    }

    void Init(gl::ShaderDialect dialect);
    void Release();
    GpuMesh& MeshFor(const MeshRef& mesh);
    GLuint TextureFor(const TextureRef& tex);
    void EnsureShadowMap(int size);
    void EnsureOffscreen(int w, int h, int samples);
    void Prune();
    void UploadInstances(const std::vector<RenderList::Instanced>& batches, bool onlyCasters);
    void DrawInstanced(const RenderList::Instanced& b, size_t first);
    void DrawCasters(const std::vector<RenderList::Instanced>& batches);
    void DrawLit(const RenderList& frame, const RenderList::View& view,
                 const std::vector<RenderList::Instanced>& batches);
    Program& LitVariant(int bits);
    void DrawView(const RenderList& frame, const RenderList::View& view, bool first);
    void DrawSky(const RenderList& frame, const RenderList::View& view);
    void DrawStrips(const RenderList& frame, const RenderList::View& view);
    void DrawUi(const UiDrawList& list, int w, int h);
    void ShadowPass(const RenderList& frame);
    void SetLitUniforms(Program& p, const RenderList& frame, const RenderList::View& view);
};

void GlRenderer::Impl::Init(gl::ShaderDialect d) {
    // Must be set before LitVariant, which builds with the member rather than the parameter.
    dialect = d;
    // The variant of the first frame's meshes now, so a bad shader fails at start.
    LitVariant(kLit | kTextured);
    depth.Build(gl::kDepthVertex, gl::kDepthFragment, "depth", d);
    sky.Build(gl::kSkyVertex, gl::kSkyFragment, "sky", d);
    strip.Build(gl::kStripVertex, gl::kStripFragment, "strip", d);
    ui.Build(gl::kUiVertex, gl::kUiFragment, "ui", d);

    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minifying filter expects mipmaps; with this single level the texture would count
    // as incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceVbo);

    glGenVertexArrays(1, &stripVao);
    glGenBuffers(1, &stripVbo);
    // The vertex array records the layout together with the buffer bound at the time of each
    // pointer call. DrawStrips can therefore refill stripVbo without describing the vertices
    // again.
    glBindVertexArray(stripVao);
    glBindBuffer(GL_ARRAY_BUFFER, stripVbo);
    using SV = RenderList::Vertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SV),
                          reinterpret_cast<void*>(offsetof(SV, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SV),
                          reinterpret_cast<void*>(offsetof(SV, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SV),
                          reinterpret_cast<void*>(offsetof(SV, color)));

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // The index buffer binding is part of the vertex array's state, which is why DrawUi can fill
    // and use uiIbo after binding uiVao alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    using UV = UiDrawList::Vertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UV),
                          reinterpret_cast<void*>(offsetof(UV, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UV),
                          reinterpret_cast<void*>(offsetof(UV, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UV),
                          reinterpret_cast<void*>(offsetof(UV, color)));
    // Unbound so that a later index buffer binding does not end up in the interface's vertex
    // array.
    glBindVertexArray(0);

    // One check at the end covers the calls above, as GL keeps an error until it is asked for. A
    // failure here stops the start rather than spoiling the first frame.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR)
        throw std::runtime_error("OpenGL set-up failed: error " + std::to_string(err));
}

// The shadow and off-screen objects exist only if some frame needed them, hence the tests.
// Programs make the same test themselves, so lit variants that were never built are skipped.
void GlRenderer::Impl::Release() {
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes.clear();
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    textures.clear();
    GLuint bufs[] = {instanceVbo, stripVbo, uiVbo, uiIbo};
    glDeleteBuffers(4, bufs);
    GLuint vaos[] = {emptyVao, stripVao, uiVao};
    glDeleteVertexArrays(3, vaos);
    glDeleteTextures(1, &white);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTex) glDeleteTextures(1, &shadowTex);
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
    if (resolveColor) glDeleteRenderbuffers(1, &resolveColor);
    for (Program& p : litPrograms) p.Release();
    depth.Release();
    sky.Release();
    strip.Release();
    ui.Release();
}

// Returns the mesh's GPU copy, uploading it when it is new or its version has changed. An upload
// binds other buffers and ends with no vertex array bound, so callers bind their own state after
// this call. The reference stays good until Prune erases the entry.
GpuMesh& GlRenderer::Impl::MeshFor(const MeshRef& mesh) {
    GpuMesh& g = meshes[mesh->id()];
    g.lastUsed = frameNo;
    if (g.vao && g.version == mesh->version()) return g;
    // A changed mesh keeps its GL names and only has its contents replaced.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.version = mesh->version();
    g.source = mesh;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Mesh::Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    using V = Mesh::Vertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                          reinterpret_cast<void*>(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                          reinterpret_cast<void*>(offsetof(V, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V),
                          reinterpret_cast<void*>(offsetof(V, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(V),
                          reinterpret_cast<void*>(offsetof(V, color)));
    // Only the enabling and the per-instance step are fixed here. The pointers themselves depend
    // on where a batch starts in the instance buffer, so DrawInstanced sets them for each draw.
    for (GLuint k = 0; k < 4; ++k) {
        glEnableVertexAttribArray(kMatrixAttr + k);
        glVertexAttribDivisor(kMatrixAttr + k, 1);
    }
    glBindVertexArray(0);
    return g;
}

// Returns the GL name without promising that it is bound, as a cache hit binds nothing. An upload
// does bind, on whichever unit is active, so callers select unit 0 first; on unit 1 it would push
// out the shadow map.
GLuint GlRenderer::Impl::TextureFor(const TextureRef& tex) {
    if (!tex) return white;
    GpuTexture& g = textures[tex->id()];
    g.lastUsed = frameNo;
    if (g.id && g.version == tex->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.version = tex->version();
    g.source = tex;
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Rows are packed without padding. A one-byte-per-pixel texture 5 wide would be read at 8
    // bytes a row under the default alignment of 4, skewing the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool alpha = tex->format() == Texture::Format::Alpha;
    const GLint internal = alpha ? GL_R8 : GL_RGBA8;
    const GLenum layout = alpha ? GL_RED : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, tex->width(), tex->height(), 0, layout,
                 GL_UNSIGNED_BYTE, tex->pixels().data());
    if (alpha) {
        // Coverage alone, read by the shaders as white with that alpha.
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    }
    // Wrap and filter are read only during an upload, so changing them on a texture already
    // uploaded has no effect until its version changes.
    GLint wrap = tex->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    bool point = tex->filter == Texture::Filter::Point;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    if (tex->mipmaps) {
        // The levels are made here: glGenerateMipmap costs llvmpipe a shader
        // compile per texture layout on first use, on the frame that needs it.
        std::vector<uint8_t> level;
        int w = tex->width(), h = tex->height();
        // Runs down to 1x1, as a mipmapped filter needs the full chain. A texture of 8x2 gets 4x1,
        // 2x1 and 1x1; the side that reaches 1 first stays there.
        for (GLint n = 1; w > 1 || h > 1; ++n) {
            // Each level is made from the one before, and w and h still hold that source level's
            // size here; they are halved just after.
            level = Texture::HalfSize(n == 1 ? tex->pixels() : level, w, h, tex->bytesPerPixel());
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            glTexImage2D(GL_TEXTURE_2D, n, internal, w, h, 0, layout, GL_UNSIGNED_BYTE,
                         level.data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
    }
    return g.id;
}

void GlRenderer::Impl::Prune() {
    // Uploads whose source is gone, or that were not drawn for a while, are released.
    for (auto it = meshes.begin(); it != meshes.end();) {
        // lastUsed is always copied from frameNo, which only grows, so the unsigned difference
        // cannot wrap. A mesh that is released while still alive is simply uploaded again when
        // next drawn.
        if (it->second.source.expired() || frameNo - it->second.lastUsed > kPruneAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired() || frameNo - it->second.lastUsed > kPruneAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Creates the depth texture and its framebuffer once and reallocates only when the size changes.
// It leaves the window's framebuffer bound, so ShadowPass binds shadowFbo after calling it.
void GlRenderer::Impl::EnsureShadowMap(int size) {
    if (shadowTex && shadowSize == size) return;
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    if (!shadowTex) glGenTextures(1, &shadowTex);
    shadowSize = size;
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns whether the given depth is less than or equal to the
    // stored one, that is lit or not, rather than the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // There is no colour attachment, so colour reads and writes are switched off; some drivers
    // would otherwise call the framebuffer incomplete.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("shadow map framebuffer incomplete; shadows will look wrong");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Prepares the buffers for the views: colour and depth with the wanted samples, plus the
// single-sampled target for the resolve. Zero samples gives ordinary storage, used when only the
// render scale calls for going off screen.
void GlRenderer::Impl::EnsureOffscreen(int w, int h, int samples) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Limited before the comparison below. Asking for 8 on a driver that offers 4 would otherwise
    // never match the stored count and would reallocate on each frame.
    samples = std::min(samples, static_cast<int>(maxSamples));
    if (sceneFbo && sceneW == w && sceneH == h && sceneSamples == samples) return;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
        glGenFramebuffers(1, &resolveFbo);
        glGenRenderbuffers(1, &resolveColor);
    }
    sceneW = w;
    sceneH = h;
    sceneSamples = samples;
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              sceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("off-screen framebuffer incomplete");
    // OpenGL ES resolves samples only into a buffer of the very same format, and
    // the window's may differ: resolve into our own buffer, then copy that across.
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
    // Without multisampling nothing is resolved, so a single pixel is enough to keep the
    // framebuffer complete.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, samples > 1 ? w : 1, samples > 1 ? h : 1);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("resolve framebuffer incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Packs the model matrices of the batches end to end, 16 floats each, in batch order. The drawing
// loops find a batch by counting instances, so they have to walk the same list with the same
// filter, before the next upload replaces the content. Batches of 3, 2 and 4 models start at 0, 3
// and 5.
void GlRenderer::Impl::UploadInstances(const std::vector<RenderList::Instanced>& batches,
                                       bool onlyCasters) {
    scratch.clear();
    for (const auto& b : batches) {
        if (onlyCasters && !b.castShadows) continue;
        for (const Matrix4x4& m : b.models) scratch.insert(scratch.end(), m.m, m.m + 16);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)),
                 scratch.data(), GL_STREAM_DRAW);
}

// Compiles a combination the first time it is asked for, so that cost falls on the frame in which
// it first appears. The first build of a variant can throw in the middle of a frame.
Program& GlRenderer::Impl::LitVariant(int bits) {
    Program& p = litPrograms[bits];
    if (!p.built())
        p.Build(gl::kLitVertex, gl::kLitFragment, "lit", dialect,
                gl::LitDefines(bits & kLit, bits & kTextured, bits & kShadows, bits & kVertexLight,
                               bits & kSoftShadows));
    return p;
}

// One batch from its place `first` in the uploaded instance matrices.
void GlRenderer::Impl::DrawInstanced(const RenderList::Instanced& b, size_t first) {
    // Comes before the bindings below, because an upload inside MeshFor would replace them.
    GpuMesh& g = MeshFor(b.mesh);
    const Mesh::SubMesh& sm = b.mesh->subMeshes[static_cast<size_t>(b.subMesh)];
    // A non-zero count marks a run of clusters with its own range; otherwise the slot's full range
    // is drawn. Both starts count from the beginning of the mesh's index buffer.
    uint32_t firstIndex = b.indexCount > 0 ? b.firstIndex : sm.firstIndex;
    uint32_t indexCount = b.indexCount > 0 ? b.indexCount : sm.indexCount;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // The batch's place is expressed by shifting the attribute pointers, as OpenGL ES 3.0 has no
    // draw call that takes a first instance. A matrix is 64 bytes, so first = 5 puts its four
    // columns at 320, 336, 352 and 368.
    for (GLuint k = 0; k < 4; ++k)
        glVertexAttribPointer(kMatrixAttr + k, 4, GL_FLOAT, GL_FALSE, 64,
                              reinterpret_cast<void*>(first * 64 + k * 16));
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<size_t>(firstIndex) * sizeof(uint32_t)),
        static_cast<GLsizei>(b.models.size()));
}

// Skips the same batches as UploadInstances does with onlyCasters set. first advances for casters
// alone; counting a skipped batch would give the following ones the wrong matrices.
void GlRenderer::Impl::DrawCasters(const std::vector<RenderList::Instanced>& batches) {
    size_t first = 0;
    for (const auto& b : batches) {
        if (!b.castShadows) continue;
        DrawInstanced(b, first);
        first += b.models.size();
    }
    glBindVertexArray(0);
}

// Draws batches in the order given, which the transparent list depends on. The matrices must have
// been uploaded from the same list without the caster filter.
void GlRenderer::Impl::DrawLit(const RenderList& frame, const RenderList::View& view,
                               const std::vector<RenderList::Instanced>& batches) {
    size_t first = 0;
    // Starts empty on each call, since another pass may have left its own program in use.
    Program* current = nullptr;
    for (const auto& b : batches) {
        const Material& mat = *b.material;
        bool lit = mat.shader != ShaderKind::Unlit && mat.shader != ShaderKind::Additive;
        // A lit, textured batch that receives shadows gives 1 + 2 + 4 = 7, and 23 when several
        // shadow taps are asked for as well. Unlit and additive materials never get the shadow
        // bit.
        int bits = (lit ? kLit : 0) | (mat.mainTexture ? kTextured : 0) |
                   (lit && b.receiveShadows && shadowsOn ? kShadows : 0) |
                   (frame.quality.vertexLighting ? kVertexLight : 0) |
                   (frame.quality.shadowTaps > 1 ? kSoftShadows : 0);
        Program& p = LitVariant(bits);
        // View and light values are set only when the program changes; neighbouring batches with
        // the same variant need just their material's values.
        if (&p != current) {
            SetLitUniforms(p, frame, view);
            current = &p;
        }
        p.Rgba("uColor", mat.color);
        // The untextured variant is chosen by the same condition, so a texture left bound from an
        // earlier batch does not matter.
        if (mat.mainTexture) {
            glUniform4f(p.U("uUvTransform"), mat.mainTextureScale.x, mat.mainTextureScale.y,
                        mat.mainTextureOffset.x, mat.mainTextureOffset.y);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureFor(mat.mainTexture));
        }
        DrawInstanced(b, first);
        first += b.models.size();
    }
    glBindVertexArray(0);
}

// Renders depth only, from the first view's opaque batches that still cast. It leaves its own
// framebuffer and viewport set, so RenderScene runs it before choosing the target for the views.
void GlRenderer::Impl::ShadowPass(const RenderList& frame) {
    const RenderList::View& view = frame.views.front();
    EnsureShadowMap(std::max(256, frame.quality.shadowMapSize));
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    // Clearing depth obeys the depth mask, so writing has to be on before the clear.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides of a surface cast, so open or single-sided meshes throw a shadow whichever way
    // they face the light.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light. Without this, rounding would make lit
    // surfaces shadow themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    depth.Use();
    depth.Mat("uViewProj", frame.sun.shadowViewProjection);
    UploadInstances(view.opaque, true);
    DrawCasters(view.opaque);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Sets what stays the same for a whole view. Uniform values belong to the program, so each variant
// needs its own copy, and a new view needs them set again.
void GlRenderer::Impl::SetLitUniforms(Program& p, const RenderList& frame,
                                      const RenderList::View& view) {
    p.Use();
    p.Mat("uViewProj", view.projection * view.view);
    // The sun's direction is the way its light travels, so it is negated to point towards the sun.
    // A scene without a sun gets a fixed grey light from above, so that its shapes stay readable.
    Vector3 toSun =
        frame.sun.present ? -frame.sun.direction : Vector3{0.3f, 0.9f, 0.2f}.Normalized();
    Color sunCol =
        frame.sun.present ? frame.sun.color * frame.sun.intensity : Color{0.8f, 0.8f, 0.8f, 1};
    p.Vec3("uToSun", toSun);
    p.Rgb("uSunColor", sunCol);
    p.Rgb("uAmbientSky", frame.ambientSky);
    p.Rgb("uAmbientGround", frame.ambientGround);
    p.Vec3("uCameraPos", view.position);
    // Density travels in the fourth component, and zero turns the fog off without a separate
    // switch.
    glUniform4f(p.U("uFog"), frame.fogColor.r, frame.fogColor.g, frame.fogColor.b,
                frame.fog ? frame.fogDensity : 0.0f);
    p.Int("uTex", 0);
    if (shadowsOn) {
        p.Mat("uShadowViewProj", frame.sun.shadowViewProjection);
        // Unit 1 is where DrawView binds the shadow map; unit 0 belongs to the material's texture.
        p.Int("uShadowMap", 1);
        p.Float("uShadowStrength", frame.sun.shadowStrength);
        // One texel as a fraction of the map, for example 1/2048, taken from the size actually
        // allocated.
        p.Float("uShadowTexel", 1.0f / static_cast<float>(shadowSize));
    }
}

// Expects frame.sky to be set, which BuildScene does before it adds any view.
void GlRenderer::Impl::DrawSky(const RenderList& frame, const RenderList::View& view) {
    const Material& m = *frame.sky;
    sky.Use();
    sky.Mat("uInvViewProj", (view.projection * view.view).Inverse());
    sky.Vec3("uCameraPos", view.position);
    sky.Rgb("uTop", m.skyTop);
    sky.Rgb("uHorizon", m.skyHorizon);
    sky.Rgb("uGround", m.skyGround);
    Vector3 toSun = frame.sun.present ? -frame.sun.direction : Vector3{0, 1, 0};
    sky.Vec3("uToSun", toSun);
    // Without a sun the colour is black, so the direction above has nothing to show.
    sky.Rgb("uSunColor",
            frame.sun.present ? frame.sun.color * frame.sun.intensity : Color::Black());
    glUniform4f(sky.U("uFog"), frame.fogColor.r, frame.fogColor.g, frame.fogColor.b, 0);
    glEnable(GL_DEPTH_TEST);
    // The sky lies at the far plane, exactly the depth the buffer was cleared to; a strict
    // less-than would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // one triangle, whichever way it winds
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Culling and depth writes go back on for the passes and clears that follow.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Draws particles and lines after the meshes. The depth test stays on, so solid objects hide them,
// but they write no depth and so do not cut each other off.
void GlRenderer::Impl::DrawStrips(const RenderList& frame, const RenderList::View& view) {
    if (view.strips.empty()) return;
    strip.Use();
    strip.Mat("uViewProj", view.projection * view.view);
    strip.Vec3("uCameraPos", view.position);
    glUniform4f(strip.U("uFog"), frame.fogColor.r, frame.fogColor.g, frame.fogColor.b,
                frame.fog ? frame.fogDensity : 0.0f);
    strip.Int("uTex", 0);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(stripVao);
    glBindBuffer(GL_ARRAY_BUFFER, stripVbo);
    for (const auto& s : view.strips) {
        if (s.vertices.empty()) continue;
        const Material& mat = *s.material;
        bool additive = mat.shader == ShaderKind::Additive;
        // Additive strips add their light to what is there, so their order does not matter. For
        // the others the alpha channel has its own factors, so that it gathers coverage instead of
        // being multiplied by itself.
        if (additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        strip.Rgba("uColor", mat.color);
        strip.Int("uAdditive", additive ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        // Without a texture this binds the white pixel, so one strip program serves both cases.
        glBindTexture(GL_TEXTURE_2D, TextureFor(mat.mainTexture));
        // Each strip replaces the whole buffer and is drawn at once. It always starts at vertex 0,
        // where the recorded layout points.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(s.vertices.size() * sizeof(RenderList::Vertex)),
                     s.vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.vertices.size()));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws one camera's picture over whatever the earlier cameras left. The order inside is fixed:
// opaque meshes first to fill the depth buffer, then the sky in the gaps, then what blends. The
// clears need depth writes to be on, which each pass restores before it ends.
void GlRenderer::Impl::DrawView(const RenderList& frame, const RenderList::View& view, bool first) {
    switch (view.clear) {
        case CameraClearFlags::Skybox:
            // The sky covers every pixel the meshes leave: no colour to clear.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(view.background.r, view.background.g, view.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
        case CameraClearFlags::Nothing:
            // The first view starts from the plain dark background.
            if (first) {
                glClearColor(0.08f, 0.09f, 0.11f, 1);
                // A first view has nothing beneath it, so even a camera that asks for no clearing
                // gets a full one; otherwise the previous frame would show through.
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else if (view.clear == CameraClearFlags::Depth)
                glClear(GL_DEPTH_BUFFER_BIT);
            break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our triangles wind counter-clockwise seen from outside in a y-up,
    // z-forward world, which the screen sees as clockwise.
    glFrontFace(GL_CW);
    // The texture outlives the frame that made it, so its existence alone is not enough: the frame
    // must have asked for shadows too. Later views sample the same map, which was fitted to the
    // first.
    shadowsOn = frame.sun.shadows && shadowTex;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsOn ? shadowTex : 0);
    // Back to unit 0, since a texture upload during the passes below binds to the active unit.
    glActiveTexture(GL_TEXTURE0);
    Pass("opaque", [&] {
        UploadInstances(view.opaque, false);
        DrawLit(frame, view, view.opaque);
    });
    // The sky after the opaque meshes, on the far plane: only the pixels
    // they left empty are shaded.
    if (view.clear == CameraClearFlags::Skybox) Pass("sky", [&] { DrawSky(frame, view); });
    if (!view.transparent.empty()) {
        Pass("transparent", [&] {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            // The entries come far to near and blend over each other. Depth stays readable, so
            // opaque meshes still hide them, but is not written, so one transparent surface cannot
            // blank out another.
            glDepthMask(GL_FALSE);
            UploadInstances(view.transparent, false);
            DrawLit(frame, view, view.transparent);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        });
    }
    if (!view.strips.empty()) Pass("effects", [&] { DrawStrips(frame, view); });
}

// Used for the interface and again for the overlay. With the depth test off the order of the
// batches alone decides what lies on top.
void GlRenderer::Impl::DrawUi(const UiDrawList& list, int w, int h) {
    if (list.indices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui.Use();
    glUniform2f(ui.U("uScreen"), static_cast<float>(w), static_cast<float>(h));
    ui.Int("uTex", 0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiDrawList::Vertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    // Goes to uiIbo, which binding uiVao has made the current index buffer.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const auto& b : list.batches) {
        if (b.indexCount == 0) continue;
        // Clip rectangles count from the bottom left in pixels, as glScissor does. An inverted
        // rectangle is cut to zero size, which draws nothing, while a negative size would be a GL
        // error.
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(b.clip.x), static_cast<GLint>(b.clip.y),
                      static_cast<GLsizei>(std::max(0.0f, b.clip.width)),
                      static_cast<GLsizei>(std::max(0.0f, b.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
    }
    // Must not stay on: clears and framebuffer copies obey the scissor too, so the next frame
    // would be confined to the last clip rectangle.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
    // The context tells which shading language it speaks: desktop GL or ES.
    const GLubyte* v = glGetString(GL_VERSION);
    // glGetString may return null, from which a string cannot be built. An empty version leads to
    // the desktop dialect.
    std::string version = v ? reinterpret_cast<const char*>(v) : "";
    impl_->Init(version.find("OpenGL ES") != std::string::npos ? gl::ShaderDialect::Es300
                                                               : gl::ShaderDialect::Desktop330);
}

GlRenderer::~GlRenderer() {
    // GL objects can be deleted only through a current context, so the renderer has to go before
    // the window's context does.
    impl_->Release();
}

void GlRenderer::RenderScene(const RenderList& frame) {
    Impl& s = *impl_;
    ++s.frameNo;
    int w = frame.width, h = frame.height;
    // Cleared here and not in RenderInterface, so the times of both halves of a frame stand
    // together until the next one begins.
    if (s.timing) s.times.clear();
    if (frame.sun.shadows && !frame.views.empty()) s.Pass("shadow", [&] { s.ShadowPass(frame); });

    // The 3-D view goes off screen when it is multisampled or drawn smaller
    // than the window (the quality's render scale), and is then copied across.
    float scale = std::clamp(frame.quality.renderScale, 0.25f, 1.0f);
    // The scale is held between a quarter and full size. A window 1920 wide at 0.75 draws 1440
    // pixels across; a tiny window still keeps one.
    int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
    int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
    bool msaa = frame.quality.msaaSamples > 1;
    bool offscreen = msaa || sw != w || sh != h;
    if (offscreen) {
        s.EnsureOffscreen(sw, sh, msaa ? frame.quality.msaaSamples : 0);
        glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Left for RenderInterface, which may be called later with the same frame and has to know
    // where the picture is and how large.
    s.pending = {offscreen, msaa, sw, sh};
    glViewport(0, 0, sw, sh);
    glDepthMask(GL_TRUE);
    glClearColor(0.08f, 0.09f, 0.11f, 1);
    // With no view there is no DrawView to clear the target, so the old picture would stay.
    if (frame.views.empty()) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (size_t k = 0; k < frame.views.size(); ++k) s.DrawView(frame, frame.views[k], k == 0);
    // Hands the commands to the GPU now, so it can work while the caller gathers the interface.
    glFlush();
}

// Finishes the frame that RenderScene began. The interface is drawn after the copy and at the
// window's full size, so a lower render scale softens the scene but not the text.
void GlRenderer::RenderInterface(const RenderList& frame) {
    Impl& s = *impl_;
    int w = frame.width, h = frame.height;
    const Impl::Pending p = s.pending;
    if (p.offscreen) {
        s.Pass("resolve", [&] {
            GLuint from = s.sceneFbo;
            // Copying out of a multisampled buffer cannot scale, so the samples are first resolved
            // one to one, and the second copy below does any stretching.
            if (p.msaa) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, s.sceneFbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolveFbo);
                glBlitFramebuffer(0, 0, p.w, p.h, 0, 0, p.w, p.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                from = s.resolveFbo;
            }
            glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // Filtering is needed only when the sizes differ; an equal-sized copy stays exact.
            glBlitFramebuffer(0, 0, p.w, p.h, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                              p.w != w || p.h != h ? GL_LINEAR : GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        });
    }
    // Reset so that another call without a new scene does not copy the off-screen picture again.
    s.pending = {};
    glViewport(0, 0, w, h);
    s.Pass("ui", [&] { s.DrawUi(frame.ui, w, h); });
    s.Pass("overlay", [&] { s.DrawUi(frame.overlay, w, h); });
    // Done after the drawing, when nothing holds a reference into the two maps any more. Every
    // 120th frame is enough, as the scan visits each upload.
    if (s.frameNo % 120 == 0) s.Prune();
    // A driver refusing a call shows up here once, instead of as a silent black screen.
    if (GLenum err = glGetError(); err != GL_NO_ERROR && s.reportedErrors.insert(err).second)
        Log::Error("OpenGL error " + std::to_string(err) + " while drawing a frame");
}

// Timing makes the GPU finish around each pass, so the frame as a whole runs slower while it is
// on. Turning it off leaves the last times in place.
void GlRenderer::SetPassTiming(bool on) {
    impl_->timing = on;
}

// Refers to the live list, which the next timed RenderScene empties; copy it to keep it.
const std::vector<GlRenderer::PassTime>& GlRenderer::passTimes() const {
    return impl_->times;
}

void GlRenderer::Finish() {
    glFinish();
}

// Returns w * h * 4 bytes of RGBA from the window. It reads the back buffer, so it has to be
// called after drawing and before the buffers are swapped, which leaves the back buffer undefined.
std::vector<uint8_t> GlRenderer::ReadPixels(int w, int h) {
    std::vector<uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL reads bottom row first; images are stored top row first.
    std::vector<uint8_t> out(rows.size());
    size_t stride = static_cast<size_t>(w) * 4;
    // Row y goes to row h - 1 - y: with three rows, the first read becomes the last stored.
    for (int y = 0; y < h; ++y)
        std::copy_n(
            rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * stride), stride,
            out.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(h - 1 - y) * stride));
    // The window has no use for alpha; keep the image opaque.
    for (size_t k = 3; k < out.size(); k += 4) out[k] = 255;
    return out;
}

// Reads the back buffer under the same conditions as ReadPixels. On failure it returns false and
// fills in error only if the caller passed one.
bool GlRenderer::SavePng(const std::string& path, int w, int h, std::string* error) {
    std::vector<uint8_t> px = ReadPixels(w, h);
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string GlRenderer::Description() const {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    std::string v = str(GL_VERSION);
    // An ES context already starts its version with "OpenGL ES", while a desktop one starts with
    // the number, so the prefix is added only where it is absent.
    return (v.rfind("OpenGL", 0) == 0 ? v : "OpenGL " + v) + " on " + str(GL_RENDERER);
}

}  // namespace engine
