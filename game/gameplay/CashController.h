#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// Shows the saved cash in every one of its texts. One per scene that shows cash.
class CashController : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> CashTexts;

    static CashController* Instance();
    // Writes "CashPrefs" in plain decimal into every text.
    void UpdateCashDisplay();

protected:
    void Awake() override;
    void Start() override { UpdateCashDisplay(); }
};

}  // namespace game
