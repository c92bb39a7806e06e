// The one error a broken master table stops the game with: the file, the row and the column of the first
// problem.
#pragma once
#include <stdexcept>
#include <string>

namespace Skirmora {

class MasterDataError : public std::runtime_error {
public:
    // `row` and `column` count from 1 like a spreadsheet does; 0 when the problem is not inside the table.
    MasterDataError(const std::string& message, int atRow = 0, int atColumn = 0)
        : std::runtime_error(message), row(atRow), column(atColumn) {}

    int Row() const { return row; }
    int Column() const { return column; }

private:
    int row;
    int column;
};

}  // namespace Skirmora
