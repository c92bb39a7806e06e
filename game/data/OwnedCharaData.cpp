// Owned character entry as stored: {"charaId":N}.
#include "data/OwnedCharaData.h"

namespace CommonLibrary {

// Writes and reads one entry through the single member name charaId, which must stay the same in
// both directions for stored lists to load.
Json OwnedCharaData::ToJson() const { return Json{{"charaId", JsonValue<int>::Write(charaId)}}; }

RecordRead OwnedCharaData::ReadJson(const Json& json) {
    RecordRead read;
    if (!json.is_object()) return read;
    read.isObject = true;
    ReadJsonMember(json, "charaId", charaId, read);
    return read;
}

}  // namespace CommonLibrary
