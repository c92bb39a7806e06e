// One entry of the saved list of owned characters.
#pragma once
#include "data/JsonValue.h"

namespace CommonLibrary {

class OwnedCharaData {
public:
    // Only for reading a stored list; every entry the game makes names its character.
    OwnedCharaData() = default;
    explicit OwnedCharaData(int id) : charaId(id) {}

    int CharaId() const { return charaId; }

    Json ToJson() const;
    bool ReadJson(const Json& json);

private:
    int charaId = 0;
};

}  // namespace CommonLibrary
