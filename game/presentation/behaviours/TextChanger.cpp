/*
 * Changes the text of the label on the same object and restarts its animation.
 */
#include "game/presentation/behaviours/TextChanger.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "packages/ui/UIAnimation.h"

namespace game {

void TextChanger::ChangeTextTo(const std::string& inst) {
    auto* label = GetComponent<engine::Text>();
    auto* anim = GetComponent<packages::UIAnimation>();
    // Switching off before the change and on after it makes the new text the one that animates.
    if (anim) anim->SetEnabled(false);
    if (label) label->text = inst;
    if (anim) anim->SetEnabled(true);
}

}  // namespace game

using game::TextChanger;

KERBSIDE_COMPONENT(TextChanger, "TextChanger") {
    type.Op("ChangeTextTo", &TextChanger::ChangeTextTo);
}
