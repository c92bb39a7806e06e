// Base of every table row: rows copy and move as plain values, and a row type may be extended.
#pragma once

namespace Skirmora {

class MasterRow {
public:
    MasterRow() = default;
    MasterRow(const MasterRow&) = default;
    MasterRow(MasterRow&&) = default;
    MasterRow& operator=(const MasterRow&) = default;
    MasterRow& operator=(MasterRow&&) = default;
    virtual ~MasterRow() = default;
};

}  // namespace Skirmora
