/*
 * Looks the registry up among the running engine's subsystems, so each engine has its own.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/Engine.h"

namespace engine {

RenderRegistry* RenderRegistry::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->Subsystem<RenderRegistry>() : nullptr;
}

}  // namespace engine
