#include "engine/ui/Text.h"

#include "engine/reflect/TypeBuilder.h"

KERBSIDE_COMPONENT(engine::Text, "Text") {
    type.Field("text", &engine::Text::text).Field("fontSize", &engine::Text::fontSize);
}
