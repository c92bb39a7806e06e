// Asks the player for a store review: opens the game's store page outside the game.
#pragma once
#include "common/SingletonClass.h"

namespace QuillonGame {

class ReviewManager : public CommonLibrary::SingletonClass<ReviewManager> {
public:
    // Opens the store page with the system's URL opener (http and https only, no shell); nothing comes back.
    void ShowRequestReview();

private:
    friend class CommonLibrary::SingletonClass<ReviewManager>;
    ReviewManager() = default;
};

}  // namespace QuillonGame
