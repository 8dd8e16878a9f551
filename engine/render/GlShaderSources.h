#pragma once
#include <string>

// Engine-private: the renderer's shader sources. The bodies keep to what
// OpenGL ES 3.0 accepts, so an Android build only changes the header line.
namespace engine::gl {

enum class ShaderDialect { Desktop330, Es300 };

std::string Header(ShaderDialect dialect);

// The #defines of one variant of the lit shader (see kLitVertex).
std::string LitDefines(bool lit, bool textured, bool shadows, bool vertexLight, bool softShadows);
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kStripVertex;
extern const char* const kStripFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::gl
