// Booking one match: ranking rows, coins, counts, the save, the opening sequence and the next button.
#include "ui/ResultUi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "chara/PlayableCharaManager.h"
#include "common/ReactiveHelpers.h"
#include "data/GameManager.h"
#include "engine/core/async/Await.h"
#include "engine/core/base/Time.h"
#include "engine/core/base/Trace.h"
#include "engine/core/scene/Resources.h"
#include "engine/core/ui/UiRect.h"
#include "match/Define.h"
#include "match/MainGameModel.h"
#include "services/AdManager.h"
#include "services/MetricsManager.h"
#include "sound/ButtonSe.h"
#include "sound/SoundFiles.h"
#include "ui/CharaGetPopup.h"
#include "ui/PopupManager.h"
#include "ui/ResultRankListElement.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;
using CommonLibrary::SoundHelper;

// Books a finished match and shows its outcome. Build makes the screen, inactive; Initialize,
// meant to run once per match, lays out the ranking, credits coins and counts, saves, and starts
// the opening sequence. That sequence plays the ending beat chosen by EndBeatFor, then shows the
// panel and lastly the next button. The records are saved before the animation starts, so they do
// not depend on the screen staying open. The bonus button pays extra coins after a video, and the
// next button may announce an unlocked character before it leads on.
ResultUi::EndBeat ResultUi::EndBeatFor(bool win, bool playerAlive) {
    // A winner may have fallen last of all; the victory is theirs all the same.
    if (win) return EndBeat::Victory;
    return playerAlive ? EndBeat::TimeUp : EndBeat::Out;
}

// Shares the list's maximum height among the rows, held between 38 and 60 units. Zero or fewer
// rows take the roomy height, which also avoids a division by zero. Once the lower bound applies,
// more rows make the list taller than LIST_MAX_HEIGHT.
float ResultUi::RowHeightFor(int rows) {
    constexpr float ROOMY = 60, TIGHTEST = 38;
    if (rows <= 0) return ROOMY;
    return std::clamp(LIST_MAX_HEIGHT / static_cast<float>(rows), TIGHTEST, ROOMY);
}

// Linear between the two totals, with the fraction cut off: from 100 to 151, halfway through,
// gives 100 + 25 = 125. From COUNT_UP_SECONDS on it returns `after` itself, so rounding never
// shows in the final figure.
std::int64_t ResultUi::CountUpValue(std::int64_t before, std::int64_t after, float elapsed) {
    if (elapsed / COUNT_UP_SECONDS >= 1.0f) return after;
    return before + static_cast<std::int64_t>(
                        std::trunc(static_cast<double>(after - before) * elapsed / COUNT_UP_SECONDS));
}

void ResultUi::Initialize(std::function<void()> onNextButtonClicked) {
    // Everything starts hidden; PlayOpeningSequence switches on the one beat that applies and then
    // the main panel.
    for (GameObject* o : {victoryObj.get(), outObj.get(), timeUpObj.get(), mainObj.get()})
        if (o) o->SetActive(false);

    MainGameModel& model = *MainGameModel::Instance();
    const auto ranking = model.RankedCharaDatas();
    // The smaller of the two sizes keeps ranking[r - 1] in range in the loop below.
    const int rows = static_cast<int>(std::min(model.CharaList().size(), ranking.size()));
    // This has to come before the rows are placed, since their positions are worked out from the
    // holder's height. It uses the same RowHeightFor, so the rows fill the holder exactly.
    LayoutForRows(rows);
    const float rowHeight = RowHeightFor(rows);
    Json rankingRows = Json::array();
    for (int r = 1; r <= rows; ++r) {
        GameObject* copy = Resources::Instantiate("ResultRankListElement", &rankListHolderTr->transform());
        // A row that cannot be made is skipped, in the traced ranking too; the others keep their
        // rank and their place.
        if (!copy) continue;
        // Rows are laid out from the top of the holder down, in rank order.
        const float top = rankListHolderTr->size().y / 2 - rowHeight / 2;
        // Offsets count from the holder's centre: five rows of 60 in a holder 300 high sit at 120,
        // 60, 0, -60 and -120.
        copy->GetComponent<UiRect>()->anchoredPosition = {0, top - rowHeight * static_cast<float>(r - 1)};
        auto* row = copy->GetComponent<ResultRankListElement>();
        row->Initialize(r, *ranking[r - 1]);
        // Each rank starts its slide one stagger step after the rank above it. Fit turns the delay
        // into a negative start time of the animation.
        row->Fit(rowHeight, ROW_FIRST_DELAY_SECONDS + ROW_STAGGER_SECONDS * static_cast<float>(r - 1));
        const auto& d = *ranking[r - 1];
        rankingRows.push_back(Json{{"rank", r},
                                   {"id", d.Id()},
                                   {"name", d.CharaName()},
                                   {"alive", d.IsAlive()},
                                   {"knockouts", d.BeatCharaCount()}});
    }

    // The player is found by identity, not by rank number. The index i counts from zero, so the
    // title, the metrics and the trace use i + 1, while the coin table is read with i itself.
    const auto player = model.PlayerInGameCharaData();
    int i = 0;
    while (i < static_cast<int>(ranking.size()) && ranking[i] != player) ++i;
    isWin = i == 0;
    // EndBeatFor puts a win ahead of survival, so isWin must be settled first.
    beat = EndBeatFor(isWin, model.IsPlayerAlive());
    resultTitleText->text = std::to_string(i + 1) + "位";

    CommonLibrary::GameManager* manager = CommonLibrary::GameManager::Instance();
    CommonLibrary::PlayerInfo& info = manager->PlayerInfo();
    // Places beyond the end of the coin table earn nothing.
    const int amount =
        i < static_cast<int>(Define::RANK_COIN_AMOUNTS.size()) ? Define::RANK_COIN_AMOUNTS[i] : 0;
    // The total is read before and after the payment, so the count-up ends on what the player
    // record really holds rather than on a sum made here.
    const std::int64_t before = info.Coin();
    info.AddCoin(amount);
    const std::int64_t after = info.Coin();
    getCoinAmountText->text = std::to_string(amount);
    CountUpTotalCoinText(before, after);
    const int bonus = amount * Define::REWARD_COIN_RATE;
    additionalCoinAmountText->text = std::to_string(bonus);
    // Wins and plays are raised before SaveData, so one save covers them together with the coins.
    // A second call of Initialize would book the match again.
    if (isWin) info.IncrementWinCount();
    info.IncrementPlayCount();
    playCountText->text = "プレイ回数：" + std::to_string(info.PlayCountForDisplay());
    manager->SaveData();
    // The button stays hidden until the opening sequence has run its course, so the player cannot
    // leave before the ranking has been shown.
    nextButton->gameObject().SetActive(false);
    // The sequence reads isWin and beat, so it may start only after both are set. It is not
    // awaited: the rest of Initialize goes on while it plays.
    PlayOpeningSequence().Forget();
    if (MetricsManager* metrics = MetricsManager::Instance()) {
        metrics->SendRankEvent(i + 1);
        metrics->SendPlayCountEvent(info.PlayCount());  // the real count, not the one shown
    }

    // Emitted after the booking, so both counts already include this match.
    Trace::Emit("result", Json{{"rank", i + 1},
                               {"coins", amount},
                               {"bonus", bonus},
                               {"playCount", info.PlayCount()},
                               {"winCount", info.WinCount()},
                               {"ranking", rankingRows}});

    // The callbacks keep this reference instead of a bare `this`, because a video can end after
    // the screen is gone. Each one asks for the pointer again when it runs.
    Ref<ResultUi> self(this);
    AddTo(
        CommonLibrary::OnClickAsObservableWithFrame(additionalCoinButton.get(), 30)
            .Subscribe([self, bonus](const Unit&) {
                ResultUi* s = self.get();
                if (!s) return;
                // One offer per match, whether or not the video is watched to the end.
                s->additionalCoinButton->gameObject().SetActive(false);
                Trace::Emit("ui", Json{{"screen", "Result"}, {"action", "bonus_pressed"}, {"bonus", bonus}});
                // With no ad manager the press ends here: the button is already hidden and no
                // bonus is paid.
                AdManager* ads = AdManager::Instance();
                if (!ads) return;
                // Paid only when the video was watched to its end; a failure is the popups' to tell.
                ads->ShowMovieAd([self, bonus] {
                    // A watched video pays even if the next match has begun; only the count-up needs the
                    // screen.
                    CommonLibrary::GameManager* records = CommonLibrary::GameManager::Instance();
                    // The total is read afresh instead of reusing `after` from Initialize, since
                    // other payments may have been booked while the video ran.
                    const std::int64_t coinsBefore = records->PlayerInfo().Coin();
                    records->PlayerInfo().AddCoin(bonus);
                    records->SaveData();
                    Trace::Emit("ui", Json{{"screen", "Result"}, {"action", "bonus_paid"}, {"bonus", bonus}});
                    if (ResultUi* r = self.get())
                        r->CountUpTotalCoinText(coinsBefore, records->PlayerInfo().Coin());
                });
            }),
        *this);

    // Shared because two callbacks need the same function: the button's press handler, and the
    // announcement popup's ClosedEvent, which runs after that handler has returned.
    auto onNext = std::make_shared<std::function<void()>>(std::move(onNextButtonClicked));
    AddTo(CommonLibrary::OnClickAsObservableWithFrame(nextButton.get(), 30)
              .Subscribe([self, onNext](const Unit&) {
                  if (ResultUi* s = self.get()) s->OnNextButtonClicked(onNext);
              }),
          *this);
}

// Leads to the next match, by way of an announcement when this match's play count unlocks a
// character. Without an unlock onNext runs at once; with one it waits for the popup's ClosedEvent.
void ResultUi::OnNextButtonClicked(const std::shared_ptr<std::function<void()>>& onNext) {
    // The screen leads on once: a second press while the announcement or the fade runs must neither
    // unlock another character at this result nor start a second scene change.
    if (ledOn) return;
    ledOn = true;
    CommonLibrary::GameManager* manager = CommonLibrary::GameManager::Instance();
    CommonLibrary::PlayerInfo& info = manager->PlayerInfo();
    // Checks the real play count, which Initialize has already raised for this match, not the
    // figure shown on screen.
    const PlayableCharaData* unlocked =
        PlayableCharaManager::Instance()->CheckPlayCountAndUnlock(info.PlayCount());
    if (!unlocked) {
        // The caller may have passed no function, and calling an empty std::function throws.
        if (*onNext) (*onNext)();
        return;
    }
    // The character is added and saved before the popup is made, so the unlock holds even if the
    // announcement never appears.
    manager->AddChara(CommonLibrary::OwnedCharaData(*unlocked));
    manager->SaveData();
    if (MetricsManager* metrics = MetricsManager::Instance()) metrics->SendCharaReleaseEvent(unlocked->Id());
    Trace::Emit("chara_unlocked", Json{{"id", unlocked->Id()}, {"by", "play_count"}});
    PopupManager* popups = PopupManager::Instance();
    CharaGetPopup* popup = popups ? popups->CharaGetPopup() : nullptr;
    // If no popup can be made, the screen leads on directly; ledOn is already set, so another
    // press would do nothing and the player would be stuck.
    if (!popup) {
        if (*onNext) (*onNext)();
        return;
    }
    // The popup's callback runs later, so it carries a copy of the id instead of the `unlocked`
    // pointer.
    const int id = unlocked->Id();
    popup->Setup(*unlocked,
                 [id] { CommonLibrary::GameManager::Instance()->PlayerInfo().SetCurrentCharaId(id); });
    // However the popup closes, the next match starts.
    popup->ClosedEvent = [onNext] {
        if (*onNext) (*onNext)();
    };
}

void ResultUi::CountUpTotalCoinText(std::int64_t before, std::int64_t after) {
    // Lives on the heap because the update callback outlasts this call. It holds the callback's
    // own subscription, which lets the callback end itself.
    struct CountUp {
        float elapsed = 0;
        Subscription subscription;
    };
    auto state = std::make_shared<CountUp>();
    Ref<UiText> text = totalCoinAmountText;
    // Shows the old total at once, without waiting for the first update.
    if (UiText* t = text.get()) t->text = std::to_string(before);
    state->subscription = AddTo(EveryUpdate().Subscribe([state, text, before, after](const Unit&) {
        state->elapsed += Time::deltaTime();
        UiText* t = text.get();
        // The label is looked up on every update and may be gone by then; time still runs on, so
        // the subscription ends either way.
        if (t) t->text = std::to_string(CountUpValue(before, after, state->elapsed));
        // The same test as in CountUpValue, so the exact final total has been written by the time
        // the updates stop.
        if (state->elapsed / COUNT_UP_SECONDS >= 1.0f) state->subscription.Dispose();
    }),
                                *this);
}

// Plays the ending beat, swaps it for the main panel and then reveals the next button. After a win
// the button comes VICTORY_SECONDS plus NEXT_BUTTON_DELAY_SECONDS after the start; otherwise the
// beat counts towards the delay.
Task<> ResultUi::PlayOpeningSequence() {
    // Destroying the screen cancels whichever delay is pending. The exception leaves the sequence
    // there, so no later step touches objects that are gone.
    auto token = gameObject().GetCancellationTokenOnDestroy();
    try {
        float panelWait = NEXT_BUTTON_DELAY_SECONDS;
        if (isWin) {
            victoryObj->SetActive(true);
            if (SoundHelper* sound = soundHelper.get()) sound->OnPlaySound(victorySe);
            co_await Delay(VICTORY_SECONDS, false, token);
            victoryObj->SetActive(false);
            mainObj->SetActive(true);
            if (SoundHelper* sound = soundHelper.get()) sound->OnPlaySound(resultSe);
        } else {
            // The result jingle starts with the beat, where it always started for a player who lost.
            GameObject* beatObj = (beat == EndBeat::Out ? outObj : timeUpObj).get();
            if (beatObj) beatObj->SetActive(true);
            if (SoundHelper* sound = soundHelper.get()) sound->OnPlaySound(resultSe);
            co_await Delay(BEAT_SECONDS, false, token);
            if (beatObj) beatObj->SetActive(false);
            mainObj->SetActive(true);
            // The beat has used up part of the wait, so the button still appears
            // NEXT_BUTTON_DELAY_SECONDS after the start, not later.
            panelWait -= BEAT_SECONDS;
        }
        co_await Delay(panelWait, false, token);
        nextButton->gameObject().SetActive(true);
        Trace::Emit("ui", Json{{"screen", "Result"}, {"action", "next_shown"}});
    } catch (const OperationCanceledException&) {
        // The screen went away during the sequence: nothing more to show.
    }
}

// Stacks everything upward from a fixed list bottom. Five rows of 60 give a height of 300 and a
// top of 120: the list is centred at -30, the play count sits at 154 and the title at 246. The
// panel then reaches from -592 to 326, so it is 918 high and centred at -133.
void ResultUi::LayoutForRows(int rows) {
    // The coins and the two buttons keep their place near the thumb; the list stands on them and the
    // title, the play count and the panel's top follow the list's height.
    constexpr float LIST_BOTTOM = -180, PANEL_BOTTOM = -592, PLAYS_ABOVE = 34, TITLE_ABOVE = 126,
                    TOP_MARGIN = 80;
    // An empty ranking still keeps the height of one row, so the panel does not collapse.
    const float height = RowHeightFor(rows) * static_cast<float>(std::max(rows, 1));
    const float top = LIST_BOTTOM + height;
    if (UiRect* list = rankListHolderTr.get()) {
        list->anchoredPosition = {0, LIST_BOTTOM + height / 2};
        list->sizeDelta = {list->sizeDelta.x, height};
    }
    if (UiText* plays = playCountText.get())
        plays->gameObject().GetComponent<UiRect>()->anchoredPosition = {0, top + PLAYS_ABOVE};
    if (UiText* title = resultTitleText.get())
        title->gameObject().GetComponent<UiRect>()->anchoredPosition = {0, top + TITLE_ABOVE};
    const float panelTop = top + TITLE_ABOVE + TOP_MARGIN;
    Transform* m = mainObj ? &mainObj->transform() : nullptr;
    for (const char* name : {"Panel", "PanelShadow"}) {
        // The panel parts are found by name, so renaming them in the tree would leave them at
        // their built size without any error. A missing part is skipped.
        Transform* panel = m ? m->Find(name) : nullptr;
        UiRect* r = panel ? panel->gameObject().GetComponent<UiRect>() : nullptr;
        if (!r) continue;
        // The shadow has the panel's size and lies 8 units lower, which leaves a strip of it
        // visible below.
        const float shadowDrop = std::string(name) == "PanelShadow" ? -8.0f : 0.0f;
        r->anchoredPosition = {0, (panelTop + PANEL_BOTTOM) / 2 + shadowDrop};
        r->sizeDelta = {r->sizeDelta.x, panelTop - PANEL_BOTTOM};
    }
}

namespace {
// BuildBeat writes out the same four values for its own band, so the beats match only while both
// places agree.
const Color BEAT_BAND{0.08f, 0.1f, 0.2f, 0.55f};

// A full-width dimmed band with one big word across it: how the match ended, before the numbers.
GameObject* BuildBeat(const std::string& name, Transform* parent, const std::string& japanese,
                      const std::string& key, unsigned color) {
    auto* beat = UiBuilder::Stretched(name, parent);
    UiBuilder::Animate(beat, "anim/EndBeat.json");
    UiBuilder::Image("Band", &beat->transform(), {0, 120}, {kCanvasWidth, 250}, "",
                     Color{0.08f, 0.1f, 0.2f, 0.55f})
        ->raycastTarget = false;
    auto* word = UiBuilder::OutlinedLabel("Text", &beat->transform(), {0, 140}, {720, 200}, japanese, 120);
    UiBuilder::Localize(word, key);
    word->color = Color::FromRgb(color);
    word->outlineWidth = 7;
    return beat;
}
}  // namespace

// Creates the whole screen and stores the references that Initialize and the opening sequence work
// through. The empty and "0" texts are placeholders for Initialize to fill. Several references are
// later used without a null check, so each must be set here.
ResultUi* ResultUi::Build(Transform* parent) {
    auto* root = UiBuilder::Stretched("Result", parent);
    auto* ui = root->AddComponent<ResultUi>();
    Transform* tr = &root->transform();
    ui->soundHelper = root->AddComponent<SoundHelper>();
    ui->victorySe = CommonLibrary::SoundFiles::Effect("Victory");
    ui->resultSe = CommonLibrary::SoundFiles::Effect("Result");

    auto* victory = UiBuilder::Stretched("Victory", tr);
    UiBuilder::Animate(victory, "anim/Victory.json");
    // The same dimmed band as the other beats, the ring and the stars crowning the word.
    UiBuilder::Image("Band", &victory->transform(), {0, 140}, {kCanvasWidth, 250}, "", BEAT_BAND)
        ->raycastTarget = false;
    UiBuilder::Image("VictoryRing", &victory->transform(), {0, 140}, {560, 560}, "ring",
                     Color::FromRgb(0xFFE066, 0.55f))
        ->raycastTarget = false;
    UiBuilder::Image("StarLeft", &victory->transform(), {-170, 300}, {96, 96}, "star",
                     Color::FromRgb(0xFFC83D))
        ->raycastTarget = false;
    UiBuilder::Image("StarCentre", &victory->transform(), {0, 335}, {120, 120}, "star",
                     Color::FromRgb(0xFFC83D))
        ->raycastTarget = false;
    UiBuilder::Image("StarRight", &victory->transform(), {170, 300}, {96, 96}, "star",
                     Color::FromRgb(0xFFC83D))
        ->raycastTarget = false;
    auto* banner =
        UiBuilder::OutlinedLabel("VictoryText", &victory->transform(), {0, 140}, {700, 180}, "勝利！", 110);
    UiBuilder::Localize(banner, "Result.Victory");
    banner->color = Color::FromRgb(0xFFE066);
    banner->outlineWidth = 6;
    ui->victoryObj = victory;
    ui->outObj = BuildBeat("Out", tr, "アウト！", "Result.Out", 0xFF5A3C);
    ui->timeUpObj = BuildBeat("TimeUp", tr, "タイムアップ！", "Result.TimeUp", 0xFFE066);

    auto* main = UiBuilder::Stretched("Main", tr);
    UiBuilder::Animate(main, "anim/ResultPanel.json");
    ui->mainObj = main;
    Transform* m = &main->transform();
    // Placed for a full roster; LayoutForRows closes the panel around the roster of the match.
    UiBuilder::Panel("Panel", m, {0, -20}, {680, 1140});
    auto* title =
        UiBuilder::Label("ResultTitleText", m, {0, 440}, {600, 150}, "", 120, Color::FromRgb(0xFF8A00));
    title->bold = true;
    title->outlineColor = Color::FromRgb(UiBuilder::PRIMARY_OUTLINE);
    title->outlineWidth = 4;
    ui->resultTitleText = title;
    auto* plays = UiBuilder::Label("PlayCountText", m, {0, 350}, {600, 44}, "", 28, Color::FromRgb(0x78909C));
    ui->playCountText = plays;

    // Built at the maximum height; LayoutForRows gives it the height of the actual rows before
    // they are added.
    auto* list = UiBuilder::Node("RankList", m, {0, 90}, {580, LIST_MAX_HEIGHT});
    ui->rankListHolderTr = list->GetComponent<UiRect>();

    // Coins earned on one line, and below it the player's total, large, counting up.
    UiBuilder::Image("GetCoinIcon", m, {-150, -222}, {44, 44}, "coin", Color::FromRgb(0xFFC83D))
        ->raycastTarget = false;
    auto* caption = UiBuilder::Localize(
        UiBuilder::Label("GetCoinCaption", m, {-60, -222}, {130, 50}, "獲得 +", 34), "Result.GetCoinCaption");
    caption->bold = true;
    caption->alignment = TextAlign::Right;
    auto* get =
        UiBuilder::Label("GetCoinAmountText", m, {90, -222}, {150, 60}, "0", 48, Color::FromRgb(0xFF8A00));
    get->bold = true;
    get->alignment = TextAlign::Left;
    ui->getCoinAmountText = get;
    UiBuilder::Image("TotalCoinIcon", m, {-130, -302}, {76, 76}, "coin", Color::FromRgb(0xFFC83D))
        ->raycastTarget = false;
    auto* total = UiBuilder::Label("TotalCoinAmountText", m, {86, -302}, {300, 90}, "0", 76);
    total->bold = true;
    total->alignment = TextAlign::Left;
    ui->totalCoinAmountText = total;

    // The button's own caption is empty because its face is put together from the icon, text and
    // coin children below.
    auto* bonusButton = UiBuilder::Button("AdditionalCoinButton", m, {0, -410}, {560, 110}, "",
                                          UiBuilder::SECONDARY, 0x1F6FBF, 40);
    Transform* b = &bonusButton->transform();
    // A video: a white screen with a play triangle on it, pointing right.
    UiImage* screen = UiBuilder::Image("PlayIcon", b, {-200, 4}, {66, 48}, "panel", Color::White());
    screen->cornerRadius = 12;
    // Lets a press on the icon go to the button beneath it.
    screen->raycastTarget = false;
    UiImage* play = UiBuilder::Image("Triangle", &screen->transform(), {3, 0}, {26, 22}, "arrow",
                                     Color::FromRgb(UiBuilder::SECONDARY));
    play->raycastTarget = false;
    play->transform().SetLocalRotation(QuatFromEulerDegrees(0, 0, 90));  // the drawn arrow points down
    // The English caption is longer: it carries its own text and a smaller size.
    UiBuilder::LocalizeWith(UiBuilder::Label("Caption", b, {-60, 4}, {220, 60}, "動画で", 40, Color::White()),
                            "Watch ad", 34)
        ->bold = true;
    UiBuilder::Image("BonusCoinIcon", b, {80, 4}, {50, 50}, "coin", Color::FromRgb(0xFFC83D))->raycastTarget =
        false;
    auto* extra =
        UiBuilder::Label("AdditionalCoinAmountText", b, {170, 4}, {130, 60}, "0", 44, Color::White());
    extra->bold = true;
    ui->additionalCoinAmountText = extra;
    ui->additionalCoinButton = bonusButton;

    ui->nextButton = UiBuilder::Button("NextButton", m, {0, -530}, {560, 110}, "つぎへ", UiBuilder::PRIMARY,
                                       UiBuilder::PRIMARY_OUTLINE, 48);
    using SeType = CommonLibrary::SoundEffectManager::SoundEffectType;
    bonusButton->gameObject().AddComponent<CommonLibrary::ButtonSe>(SeType::Ok);
    ui->nextButton->gameObject().AddComponent<CommonLibrary::ButtonSe>(SeType::Ok);
    UiBuilder::Localize(ui->nextButton.get(), "Result.NextButton");
    // Built inactive, and Initialize does not change that: the owner has to activate the root to
    // show the result.
    root->SetActive(false);
    return ui;
}

}  // namespace Skirmora
