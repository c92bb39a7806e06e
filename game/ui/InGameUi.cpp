// HUD watches, cues and the per-frame placement of the name labels.
#include "ui/InGameUi.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/InputManager.h"
#include "common/ReactiveHelpers.h"
#include "data/GameManager.h"
#include "engine/core/base/Time.h"
#include "engine/core/rx/MessageBroker.h"
#include "engine/core/scene/Resources.h"
#include "match/Define.h"
#include "match/HudMessages.h"
#include "match/MainGameModel.h"
#include "sound/SoundFiles.h"
#include "ui/BeatedCharaUi.h"
#include "ui/CharaNameUi.h"
#include "ui/KnockOutMarks.h"
#include "ui/NameLabelBoard.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;
using CommonLibrary::SoundHelper;

// Builds the match HUD and keeps it current: the count and clock by watching the match model, name
// labels and knock-out notices by messages, and label positions by projecting world points into
// the holder's local space. Build makes the tree, the spare notices and the references, and leaves
// the root inactive. Awake subscribes to the two messages; Initialize starts the watches, the
// opening cue and, if required, the tutorial, and calls back when the cue has played. Clock values
// pass through WholeSeconds, which drops the fraction towards zero, so 44.9 becomes 44.
int InGameUi::WholeSeconds(float seconds) { return static_cast<int>(std::trunc(seconds)); }

// Truncates first and then formats, so 75.8 gives 75 and "01:15", the same text the clock's watch
// writes.
std::string InGameUi::FormatTimer(float seconds) { return FormatWholeSeconds(WholeSeconds(seconds)); }

// Minutes are padded to two digits but not capped. The buffer holds any int: 2147483647 gives
// "35791394:07", 11 characters and the terminator.
std::string InGameUi::FormatWholeSeconds(int s) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
    return text;
}

void InGameUi::Initialize(std::function<void()> onReadyGoCompleted) {
    // The callbacks capture a Ref to the label they write and test it on each call, so a label
    // that has gone is skipped.
    Ref<UiText> count = beatedCountText;
    AddTo(ObserveEveryValueChanged([] {
              return MainGameModel::Instance()->BeatCount();
          }).Subscribe([count](const int& v) {
        if (UiText* t = count.get()) t->text = std::to_string(v);
    }),
          *this);
    // The clock runs every frame but its text changes once a second: only then is it written.
    Ref<UiText> timer = timerText;
    AddTo(ObserveEveryValueChanged([] {
              return WholeSeconds(MainGameModel::Instance()->InGameTimer());
          }).Subscribe([timer](const int& s) {
        if (UiText* t = timer.get()) t->text = FormatWholeSeconds(s);
    }),
          *this);

    // The cue's two words have their own looks, started together with the cue.
    if (Animator* cue = readyGoAnimator.get()) {
        std::vector<Animator*> words;
        cue->gameObject().GetComponentsInChildren<Animator>(words);
        // The cue's own animator is passed over here because PlayAsObservable below starts it and
        // reports its end; starting it in both places would play it twice.
        for (Animator* a : words)
            if (a != cue) a->Play("Show");
    }
    if (SoundHelper* sound = soundHelper.get()) {
        sound->OnPlaySound(readySe);
        Ref<SoundHelper> helper = sound;
        // Copied into a local so that the delayed callback needs neither this nor its fields.
        auto go = goSe;
        AddTo(CommonLibrary::DelayTime(*this, GO_SE_DELAY).Subscribe([helper, go](const Unit&) {
            if (SoundHelper* h = helper.get()) h->OnPlaySound(go);
        }),
              *this);
    }
    auto completed = std::make_shared<std::function<void()>>(std::move(onReadyGoCompleted));
    // First() lets one completion through, so onReadyGoCompleted cannot run again if the cue is
    // replayed.
    AddTo(CommonLibrary::PlayAsObservable(readyGoAnimator.get(), "Show", 0)
              .First()
              .Subscribe([completed](const AnimatorStateInfo&) {
                  if (*completed) (*completed)();
              }),
          *this);

    GameObject* tutorial = tutorialObj.get();
    // Read once when the HUD starts: a later change of the flag neither shows nor hides the panel.
    const bool tutorialRequired = CommonLibrary::GameManager::Instance()->PlayerInfo().IsTutorialRequired();
    if (tutorial) tutorial->SetActive(tutorialRequired);
    if (tutorial && tutorialRequired) {
        Ref<GameObject> tutorialRef(tutorial);
        // The panel has two ways out, the end of its animation and a touch. Both only deactivate
        // it, so it does not matter which comes first or whether both happen.
        AddTo(CommonLibrary::PlayAsObservable(tutorial->GetComponent<Animator>(), "Show", 0)
                  .Subscribe([tutorialRef](const AnimatorStateInfo&) {
                      if (GameObject* t = tutorialRef.get()) t->SetActive(false);
                  }),
              *this);
        // A touch anywhere means the player has it: the tutorial goes at once instead of after its 4 s.
        AddTo(EveryUpdate()
                  .Where([tutorialRef](const Unit&) {
                      // The activeSelf test ignores touches once the animation has hidden the
                      // panel; First() ends the watch at the first touch that counts.
                      GameObject* t = tutorialRef.get();
                      return t && t->activeSelf() && CommonLibrary::InputManager::IsBeganSingleTap();
                  })
                  .First()
                  .Subscribe([tutorialRef](const Unit&) {
                      if (GameObject* t = tutorialRef.get()) t->SetActive(false);
                  }),
              *this);
    }
}

bool InGameUi::Project(Transform& charaTr, Vec2& p, float& depth) const {
    return ProjectPoint(charaTr.position(), p, depth);
}

// Returns false and leaves p and depth untouched when the camera or the holder is missing, so
// callers must test the result. Depth is handed on as the camera gives it: a point behind the
// camera is not rejected here, and judging that is left to the caller.
bool InGameUi::ProjectPoint(Vec3 world, Vec2& p, float& depth) const {
    Camera* camera = mainCamera.get();
    UiRect* holder = uiHolderTr.get();
    if (!camera || !holder) return false;
    const Vec3 screen = camera->WorldToScreenPoint(world);
    // The HUD is a screen overlay, so the UI camera adds nothing to the canvas fit.
    p = holder->ScreenPointToLocalPoint({screen.x, screen.y}, HolderLayout());
    depth = screen.z;
    return true;
}

// Works out the holder's rectangle at most once per frame, so all projections in a frame share one
// layout; a change made after the first call shows from the next frame. The holder is used without
// a test, so callers check uiHolderTr first, as ProjectPoint does.
const Rect& InGameUi::HolderLayout() const {
    if (holderLayoutFrame != Time::frameCount()) {
        holderLayout = uiHolderTr->LayoutRect();
        holderLayoutFrame = Time::frameCount();
    }
    return holderLayout;
}

// Checks its arguments before instantiating, so a bad call leaves no stray label under the holder.
CharaNameUi* InGameUi::CreateCharaNameUi(std::shared_ptr<InGameCharaData> data, Transform* charaTr) {
    UiRect* holder = uiHolderTr.get();
    if (!holder || !data || !charaTr) return nullptr;
    GameObject* copy = Resources::Instantiate("CharaNameUi", &holder->transform());
    auto* label = copy ? copy->GetComponent<CharaNameUi>() : nullptr;
    if (!label) return nullptr;
    label->Initialize(*data);
    auto* rect = copy->GetComponent<UiRect>();
    Vec2 p{0, 0};
    float depth = 0;
    // Places the label straight away so that it does not wait at the template's position for the
    // board. If projection fails, the label is still handed to the board.
    if (Project(*charaTr, p, depth)) {
        const Rect& layout = HolderLayout();
        rect->anchoredPosition = CharaNameUi::Place(p, depth, {layout.width, layout.height}, data->IsPlayer(),
                                                    data->IsAlive(), label->HalfExtent())
                                     .position;
    }

    // From now on the board places it every frame, together with all the others.
    if (NameLabelBoard* board = nameLabelBoard.get()) board->Add(*label, *charaTr, std::move(data));
    // The data may have been moved into the board by now, so code added here must not read it.
    return label;
}

void InGameUi::Awake() {
    eng::Ref<InGameUi> self(this);
    eng::AddTo(eng::MessageBroker::Default().Receive<CharaJoinedBattleMessage>().Subscribe(
                   [self](const CharaJoinedBattleMessage& m) {
                       if (InGameUi* hud = self.get()) hud->CreateCharaNameUi(m.inGameCharaData, m.charaTr);
                   }),
               *this);
    // Every knock-out is marked where it happened; only the player's get a notice.
    eng::AddTo(eng::MessageBroker::Default().Receive<CharaBeatenMessage>().Subscribe(
                   [self](const CharaBeatenMessage& m) {
                       InGameUi* hud = self.get();
                       if (!hud) return;
                       if (KnockOutMarks* marks = hud->knockOutMarks.get()) marks->Show(m.leftFieldAt);
                       // The data is tested because ShowBeatedCharaUi takes a reference and cannot
                       // accept a missing one.
                       if (m.attackerCharaId == Define::PLAYER_CHARA_ID && m.beatenCharaData)
                           hud->ShowBeatedCharaUi(*m.beatenCharaData);
                   }),
               *this);
}

void InGameUi::ShowBeatedCharaUi(const InGameCharaData& inGameCharaData) {
    UiRect* holder = uiHolderTr.get();
    if (!holder) return;
    // Notices stack one under another while earlier ones are still showing; a waiting copy is shown again.
    int showing = 0;
    BeatedCharaUi* notice = nullptr;
    // One pass counts the notices on show and picks the first free copy. With the first and third
    // of three showing, the count is 2 and the second copy is reused.
    for (const Ref<BeatedCharaUi>& ref : beatedCharaUis) {
        BeatedCharaUi* n = ref.get();
        if (!n) continue;
        if (n->gameObject().activeSelf() && n->IsShowing())
            ++showing;
        else if (!notice)
            notice = n;
    }
    // With every copy busy, a new one is made and joins the pool, so the pool grows to the largest
    // number needed at once.
    if (!notice) notice = MakeBeatedCharaUi();
    if (!notice) return;
    // Offsets start from the template's position, not from where this copy was last shown: with
    // two notices showing, the next goes 180 units below it.
    if (auto* rect = notice->gameObject().GetComponent<UiRect>())
        rect->anchoredPosition = {beatedCharaUiAt.x, beatedCharaUiAt.y - 90.0f * static_cast<float>(showing)};
    notice->gameObject().SetActive(true);
    notice->Initialize(inGameCharaData);
    if (SoundHelper* sound = soundHelper.get()) sound->OnPlaySound(knockOutSe);
}

// Adds one hidden copy to the pool, or returns nullptr if the holder or the template's component
// is missing. Used by Build to stock the pool and by ShowBeatedCharaUi when it runs out.
BeatedCharaUi* InGameUi::MakeBeatedCharaUi() {
    UiRect* holder = uiHolderTr.get();
    GameObject* copy = holder ? Resources::Instantiate("BeatedCharaUi", &holder->transform()) : nullptr;
    auto* notice = copy ? copy->GetComponent<BeatedCharaUi>() : nullptr;
    if (!notice) return nullptr;
    // Must be read while the copy is fresh: ShowBeatedCharaUi moves copies later, and this
    // position is the base of the stack.
    if (auto* rect = copy->GetComponent<UiRect>()) beatedCharaUiAt = rect->anchoredPosition;
    notice->pooled = true;
    // Inactive is what marks a copy as free in the scan of ShowBeatedCharaUi.
    copy->SetActive(false);
    beatedCharaUis.emplace_back(notice);
    return notice;
}

void InGameUi::PlayTimeRestTimeAnimation() {
    if (Animator* a = timeAnimator.get()) a->Play("RestTime");
    if (UiText* t = timerText.get()) t->color = Color::FromRgb(0xFF3B30);
}

InGameUi* InGameUi::Build(Transform* parent) {
    auto* root = UiBuilder::Stretched("InGame", parent);
    auto* ui = root->AddComponent<InGameUi>();
    Transform* tr = &root->transform();

    // Labels and notices sit under the holder, which spans the whole canvas.
    auto* holder = UiBuilder::Stretched("UiHolder", tr);
    ui->uiHolderTr = holder->GetComponent<UiRect>();
    auto* board = holder->AddComponent<NameLabelBoard>();
    board->SetHud(ui);
    ui->nameLabelBoard = board;
    // Over the labels (a later sibling draws later), with the holder's extent, so the same local points.
    ui->knockOutMarks = KnockOutMarks::Build(UiBuilder::Stretched("KnockOutMarks", tr)->transform(), *ui);
    // Copies made with the HUD, so a knock-out in the match makes no objects.
    ui->beatedCharaUis.reserve(BEATED_CHARA_UI_COPIES * 2);
    // Has to come after uiHolderTr is set, because the copies are made under the holder and
    // without it none would be.
    for (int i = 0; i < BEATED_CHARA_UI_COPIES; ++i) ui->MakeBeatedCharaUi();
    ui->soundHelper = root->AddComponent<SoundHelper>();
    ui->readySe = CommonLibrary::SoundFiles::Effect("Ready");
    ui->goSe = CommonLibrary::SoundFiles::Effect("Go");
    ui->knockOutSe = CommonLibrary::SoundFiles::Effect("KnockOut");

    // Knock-out count, top left.
    UiBuilder::Panel("BeatBadge", tr, {-250, 590}, {190, 84});
    UiBuilder::Image("BeatIcon", tr, {-300, 590}, {54, 54}, "star", Color::FromRgb(0xFF8A00))->raycastTarget =
        false;
    UiBuilder::Localize(
        UiBuilder::Label("BeatCaption", tr, {-300, 590}, {54, 54}, "撃破", 20, Color::White()),
        "InGame.KoCaption")
        ->bold = true;
    auto* count = UiBuilder::Label("BeatedCountText", tr, {-220, 590}, {100, 70}, "0", 48);
    count->bold = true;
    ui->beatedCountText = count;

    // The clock, top centre; "RestTime" makes it pulse.
    auto* clock = UiBuilder::Node("Timer", tr, {0, 590}, {260, 110});
    ui->timeAnimator = UiBuilder::Animate(clock, "anim/TimeText.json");
    // The text stands until the watch in Initialize first writes the clock.
    auto* timer = UiBuilder::OutlinedLabel("TimerText", &clock->transform(), {0, 0}, {260, 110}, "00:45", 72);
    ui->timerText = timer;

    // The objects are listed by name, so a renamed or added item of the top row must be changed
    // here too. TimerText is not listed because it is a child of Timer and moves with it.
    UiBuilder::PinToEdge(
        tr, {"BeatBadgeShadow", "BeatBadge", "BeatIcon", "BeatCaption", "BeatedCountText", "Timer"}, 1);

    // The opening cue in the middle of the screen.
    auto* cue = UiBuilder::Node("ReadyGo", tr, {0, 120}, {700, 240});
    ui->readyGoAnimator = UiBuilder::Animate(cue, "anim/ReadyGo.json");
    auto* ready = UiBuilder::OutlinedLabel("ReadyText", &cue->transform(), {0, 0}, {700, 200}, "よーい", 140);
    UiBuilder::Localize(ready, "InGame.Ready");
    ready->color = Color::FromRgb(0xFFE066);
    ready->outlineWidth = 6;
    // Each word carries its own animator under the cue, which is how Initialize finds it. Another
    // animated word needs no extra code there, only a "Show" state.
    UiBuilder::Animate(&ready->gameObject(), "anim/ReadyText.json");
    auto* go = UiBuilder::OutlinedLabel("GoText", &cue->transform(), {0, 0}, {700, 200}, "ドン！", 170);
    UiBuilder::Localize(go, "InGame.Go");
    go->color = Color::FromRgb(0xFF8A00);
    go->outlineWidth = 6;
    UiBuilder::Animate(&go->gameObject(), "anim/GoText.json");

    // First-play tutorial in the upper part, under the clock: the thumb works the bottom of the screen.
    auto* tutorial = UiBuilder::Node("Tutorial", tr, {0, 370}, {640, 260});
    // The animator must sit on the tutorial's root object: Initialize fetches it from there and
    // hides the panel when its "Show" ends.
    UiBuilder::Animate(tutorial, "anim/Tutorial.json");
    UiBuilder::Panel("TutorialPanel", &tutorial->transform(), {0, 0}, {640, 260});
    Transform* t = &tutorial->transform();
    UiBuilder::Localize(UiBuilder::Label("TutorialTitle", t, {0, 70}, {600, 60}, "あそびかた", 40),
                        "InGame.TutorialTitle")
        ->bold = true;
    UiBuilder::Localize(UiBuilder::Label("TutorialSwipe", t, {0, 0}, {600, 50}, "スワイプで走る", 34),
                        "InGame.TutorialSwipe");
    UiBuilder::Localize(UiBuilder::Label("TutorialShoot", t, {0, -60}, {600, 50}, "指をはなして撃つ！", 34),
                        "InGame.TutorialShoot");
    tutorial->SetActive(false);
    ui->tutorialObj = tutorial;
    UiBuilder::PinToEdge(tr, {"Tutorial"}, 1);

    // Everything is built before the root is switched off; whoever called Build has to activate it
    // to show the HUD.
    root->SetActive(false);
    return ui;
}

}  // namespace Skirmora
