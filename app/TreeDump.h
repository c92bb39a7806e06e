// The live object hierarchy as text: path, active flag, components and a label's text, one object a line.
#pragma once
#include <string>
#include <vector>

namespace app {

class TreeDump {
public:
    static std::vector<std::string> Lines();
};

}  // namespace app
