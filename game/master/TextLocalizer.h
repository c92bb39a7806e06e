// Replaces its label's authored Japanese text by the English one it holds, unless the system is Japanese.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/scene/Component.h"

namespace CommonLibrary {

class TextLocalizer : public eng::Component {
public:
    std::string englishText;
    // 0 keeps the label's own size.
    std::int32_t englishFontSize = 0;

    void Start() override;
    std::string TypeName() const override { return "CommonLibrary::TextLocalizer"; }
};

}  // namespace CommonLibrary
