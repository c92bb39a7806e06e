// Owned character entry as stored: {"charaId":N}.
#include "data/OwnedCharaData.h"

namespace CommonLibrary {

Json OwnedCharaData::ToJson() const { return Json{{"charaId", JsonValue<int>::Write(charaId)}}; }

bool OwnedCharaData::ReadJson(const Json& json) {
    return json.is_object() && ReadJsonMember(json, "charaId", charaId);
}

}  // namespace CommonLibrary
