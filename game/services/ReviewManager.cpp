// The review request's store page.
#include "services/ReviewManager.h"

#include "engine/core/app/Application.h"
#include "match/Define.h"

namespace QuillonGame {

void ReviewManager::ShowRequestReview() { eng::Application::OpenURL(Skirmora::Define::ANDROID_STORE_URL); }

}  // namespace QuillonGame
