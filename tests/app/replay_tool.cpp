// Makes the stored replays of tests/app/replays/, or checks them.
//   replay_tool rewrite   plays every stored replay's keys again and rewrites its outcomes,
//                         printing each field that changed
//   replay_tool record    records every replay's keys anew from its recipe below, then its outcomes
//   replay_tool check     plays every stored replay's keys again and fails if an outcome changed,
//                         printing each field that did: the replays' test where there is no
//                         GoogleTest (the game's code built for the web, run under Node.js)
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/bot.h"
#include "support/game_world.h"
#include "support/replay.h"
#include "app/win_main.h"
#include "game/game_object.h"
#include "game/game_state.h"
#include "game/object_registry.h"
#include "platform/input.h"

namespace qv::test {
namespace {

using KeySource = HeadlessWorld::KeySource;

// The keys a game read and the game state it ended with.
struct Recording {
    KeyScript keys;
    GameState end;
};

// Plays a whole game at 60 Hz with keys from source.
Recording record(const KeySource& source) {
    GameWorld game;
    Recording recording;
    game.world.setKeySource([&](uint64_t read, KeySnapshot& keys) {
        source(read, keys);
        appendRead(recording.keys, keyBitsOf(keys));
    });
    if (WinMain() != 0) throw std::runtime_error("the game did not start");
    recording.end = gameState;
    return recording;
}

bool inPlay() { return findByKind(ObjectKind::player) != nullptr; }

// The index-th listed object, newest first.
const GameObject* listedObject(size_t index) {
    size_t at = 0;
    const GameObject* found = findFirst([&](const GameObject&) { return at++ == index; });
    if (found == nullptr) throw std::runtime_error("fewer objects listed than asked for");
    return found;
}

// Three levels played well, then the ship stands and fires until the bullets of level 3 have
// hit it three times.
void botThenStandAtLevelThree(uint64_t read, KeySnapshot& keys) {
    botKeys(read, keys);
    if (gameState.level >= 3 && inPlay()) {
        keys.fill(0);
        keys[keyReturn] = keys[keySpace] = 0x80;
    }
}

// Whether object is still listed.
bool isListed(const GameObject* object) {
    return findFirst([object](const GameObject& listed) { return &listed == object; }) != nullptr;
}

// Whether a shot fired now from the player would pass through the drifting enemy (4 pixels a
// frame to the right, the shot 16 up), with a frame's margin either side.
bool shotWouldMeet(const GameObject& player, const GameObject& enemy) {
    const int32_t shotX = player.x + player.width / 2 - 2;
    const int32_t firstFrame = (player.y - (enemy.y + enemy.height)) / 16 - 1;
    const int32_t lastFrame = (player.y + 14 - enemy.y) / 16 + 1;
    return shotX + 4 > enemy.x + 4 * firstFrame - 8 && shotX < enemy.x + enemy.width + 4 * lastFrame + 8;
}

// Level 1 played by the bot, except that it spares one enemy (the spared-th in the list when play
// starts) until holdMs of the level have passed: it does not fire while a shot could meet that
// enemy. Once a life is lost, Escape.
struct SparingBot {
    size_t spared;
    uint32_t holdMs;
    struct Watch {
        const GameObject* enemy = nullptr;
        bool lost = false;
        int32_t xNearTheEnd = 0;
    };
    std::shared_ptr<Watch> watch = std::make_shared<Watch>();

    void operator()(uint64_t read, KeySnapshot& keys) const {
        botKeys(read, keys);
        if (gameState.lives < 3) keys[keyEscape] = 0x80;
        const GameObject* player = findByKind(ObjectKind::player);
        if (player == nullptr || gameState.lives < 3 || gameState.level > 1 || watch->lost) return;
        if (watch->enemy == nullptr) watch->enemy = listedObject(spared);
        if (!isListed(watch->enemy)) {
            watch->lost = true;
            return;
        }
        const uint32_t elapsedInLevel = gameState.frameTime - gameState.levelStartTime;
        if (elapsedInLevel < 29500) watch->xNearTheEnd = watch->enemy->x;
        if (elapsedInLevel < holdMs && shotWouldMeet(*player, *watch->enemy)) keys[keySpace] = 0;
    }
};

// The last enemy dies in the frame in which the time runs out: every kill is scored, a life is
// lost and the level does not advance. Found by choosing the enemy to spare, one that is well on
// the screen near the end, and the moment from which the bot may shoot it.
Recording lastShotInTheTimeOutFrame() {
    constexpr uint32_t levelOneLimit = 30000;
    for (size_t spared = 1; spared <= 32; ++spared) {
        SparingBot probe{spared, levelOneLimit};
        record(probe);
        if (probe.watch->lost || probe.watch->xNearTheEnd < 100 || probe.watch->xNearTheEnd > 500) continue;
        // Steps of 16 ms reach every frame, since frames last 16 or 17 ms.
        for (uint32_t hold = levelOneLimit; hold > levelOneLimit - 1500; hold -= 16) {
            Recording recording = record(SparingBot{spared, hold});
            if (recording.end.score == 32 * 100 && recording.end.level == 1) {
                std::printf("  the bot spares enemy %zu until %u ms\n", spared, hold);
                return recording;
            }
        }
    }
    throw std::runtime_error("no spared enemy and moment to fire put the last kill in the time-out frame");
}

struct Recipe {
    const char* name;
    std::function<Recording()> play;
};

const Recipe recipes[] = {
    {"bot-wins", [] { return record(botKeys); }},
    {"enter-held", [] { return record([](uint64_t, KeySnapshot& keys) { keys[keyReturn] = 0x80; }); }},
    {"hits", [] { return record(botThenStandAtLevelThree); }},
    {"last-shot-in-time-out", lastShotInTheTimeOutFrame},
};

std::vector<ReplayOutcome> playUnderEveryClock(const KeyScript& keys) {
    std::vector<ReplayOutcome> outcomes;
    for (ReplayClock clock : replayClocks) outcomes.push_back(playReplay(keys, clock));
    return outcomes;
}

// "field old -> new" for every field that differs.
std::string changes(const ReplayOutcome& before, const ReplayOutcome& after) {
    std::istringstream old(formatOutcome(before)), now(formatOutcome(after));
    std::string text, name, oldValue, newValue;
    while (old >> name >> oldValue && now >> name >> newValue)
        if (oldValue != newValue) text += "  " + name + " " + oldValue + " -> " + newValue;
    return text;
}

// Plays the stored replay's keys under every clock and prints, for each, the fields that changed.
std::vector<ReplayOutcome> playAgain(const std::string& name, const Replay& replay) {
    const std::vector<ReplayOutcome> outcomes = playUnderEveryClock(replay.keys);
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const std::string changed = changes(replay.outcomes[i], outcomes[i]);
        std::printf("%s %s:%s\n", name.c_str(), nameOf(replayClocks[i]),
                    changed.empty() ? " unchanged" : changed.c_str());
    }
    return outcomes;
}

int rewrite() {
    for (const std::string& name : replayNames()) {
        Replay replay = loadReplay(name);
        const std::vector<ReplayOutcome> outcomes = playAgain(name, replay);
        if (outcomes != replay.outcomes) {
            replay.outcomes = outcomes;
            saveReplay(name, replay);
        }
    }
    return 0;
}

int check() {
    bool unchanged = true;
    for (const std::string& name : replayNames()) {
        const Replay replay = loadReplay(name);
        unchanged = playAgain(name, replay) == replay.outcomes && unchanged;
    }
    return unchanged ? 0 : 1;
}

int recordAll() {
    for (const Recipe& recipe : recipes) {
        std::printf("%s: recording\n", recipe.name);
        const Recording recording = recipe.play();
        Replay replay{recording.keys, playUnderEveryClock(recording.keys)};
        const GameState& recorded = recording.end;
        // The stored keys must give the very game they were recorded from.
        const ReplayOutcome& replayed = replay.outcomes.front();
        if (replayed.score != recorded.score || replayed.level != recorded.level || replayed.lives != recorded.lives)
            throw std::runtime_error(std::string(recipe.name) + ": the recorded keys play a different game");
        for (size_t i = 0; i < replay.outcomes.size(); ++i)
            std::printf("  %s %s\n", nameOf(replayClocks[i]), formatOutcome(replay.outcomes[i]).c_str());
        saveReplay(recipe.name, replay);
    }
    return 0;
}

}  // namespace
}  // namespace qv::test

int main(int argc, char** argv) {
    const std::string mode = argc == 2 ? argv[1] : "";
    try {
        if (mode == "rewrite") return qv::test::rewrite();
        if (mode == "record") return qv::test::recordAll();
        if (mode == "check") return qv::test::check();
    } catch (const std::exception& fault) {
        std::fprintf(stderr, "replay_tool: %s\n", fault.what());
        return 1;
    }
    std::fprintf(stderr, "usage: replay_tool rewrite|record|check\n");
    return 2;
}
