#include "support/bot.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "game/collisions.h"
#include "game/enemies.h"
#include "game/object_registry.h"
#include "game/roaming_enemies.h"
#include "gfx/image_archive.h"
#include "gfx/image_ids.h"
#include "platform/input.h"

namespace qv::test {

namespace {

// Every play frame lasts 16 or 17 ms in the headless world; the game divides each frame's
// milliseconds with the remainder dropped, so these per-frame steps are exact for both.
constexpr int playerStep = 8;  // 16 / 2 and 17 / 2
constexpr int shotStep = 16;  // the shot climbs 16 or 17; the lower figure errs late
constexpr int screenRight = 800;
constexpr int lookAhead = 45;  // frames of danger the bot looks at
constexpr int dangerMargin = 6;  // pixels kept between the ship and anything hostile
constexpr int longestAim = 240;  // frames the bot will wait for an enemy to come into reach

struct Box {
    int x, y, w, h;
};

// Where an object is and how far it moves per frame, as its own rule and heading say.
struct Track {
    Box box;
    int dx, dy;
    ObjectKind kind;

    Box at(int frames) const { return {box.x + dx * frames, box.y + dy * frames, box.w, box.h}; }
};

Track trackOf(const GameObject& object) {
    int dx = 0, dy = 0;
    switch (object.kind) {
        case ObjectKind::enemyBullet: dy = 5; break;
        case ObjectKind::driftEnemy: dx = 4; break;
        case ObjectKind::descendEnemy: dx = 5; break;
        case ObjectKind::slowDriftEnemy: dx = 2; break;
        case ObjectKind::sweepEnemy: dx = 2 * static_cast<const SweepEnemy&>(object).direction; break;
        case ObjectKind::bounceEnemy: {
            const auto& bounce = static_cast<const BounceEnemy&>(object);
            dx = 5 * bounce.dx;
            dy = 5 * bounce.dy;
            break;
        }
        case ObjectKind::swarmEnemy:
            dx = swarmDx;
            dy = swarmDy;
            break;
        case ObjectKind::squadEnemy:
            dx = 5 * squadDx;
            dy = 5 * squadDy;
            break;
        case ObjectKind::zigzagEnemy:
            dx = 3 * static_cast<const ZigzagEnemy&>(object).sideDirection;
            dy = 5;
            break;
        case ObjectKind::player:
        case ObjectKind::playerShot: break;
    }
    return {{object.x, object.y, object.width, object.height}, dx, dy, object.kind};
}

bool overlap(const Box& a, const Box& b, int margin) {
    return a.x + a.w + margin > b.x && b.x + b.w + margin > a.x && a.y + a.h > b.y && b.y + b.h > a.y;
}

// A way to move the ship: hold direction for the given frames, then stand.
struct Plan {
    int direction;
    int frames;
};

int shipXAfter(const Box& ship, const Plan& plan, int frame) {
    const int x = ship.x + plan.direction * playerStep * std::min(frame, plan.frames);
    return std::clamp(x, 0, screenRight - ship.w);
}

// The first frame in which the plan brings the ship into something hostile; lookAhead + 1 if none.
int firstContact(const Box& ship, const Plan& plan, const std::vector<Track>& hostiles) {
    for (int frame = 1; frame <= lookAhead; ++frame) {
        const Box moved{shipXAfter(ship, plan, frame), ship.y, ship.w, ship.h};
        for (const Track& hostile : hostiles)
            if (overlap(moved, hostile.at(frame), dangerMargin)) return frame;
    }
    return lookAhead + 1;
}

// Where the ship's centre should stand when it fires so that the shot meets this enemy, if it
// can do that within longestAim frames; the earliest such shot wins.
struct Aim {
    int centre = 0;
    int wait = 0;  // frames before the shot should leave
    int framesToKill = std::numeric_limits<int>::max();
};

Aim aimAt(const Track& enemy, const Box& ship, int shotHeight) {
    Aim best;
    const int shipCentre = ship.x + ship.w / 2;
    for (int wait = 0; wait <= longestAim; ++wait) {
        const Box start = enemy.at(wait);
        // Frames until the climbing shot's top passes the enemy's bottom edge.
        const int gap = ship.y - (start.y + start.h);
        const int climb = std::max(1, gap / (shotStep + enemy.dy) + 1);
        const Box met = enemy.at(wait + climb);
        const int shotTop = ship.y - shotStep * climb;
        if (shotTop + shotStep + shotHeight < 0) continue;  // the shot left the screen a frame earlier
        const int centre = met.x + met.w / 2;
        if (centre < ship.w / 2 || centre > screenRight - ship.w / 2) continue;
        if (std::abs(centre - shipCentre) > playerStep * (wait + 1)) continue;
        return {centre, wait, wait + climb};
    }
    return best;
}

void steerInPlay(const GameObject& player, KeySnapshot& keys) {
    const Box ship{player.x, player.y, player.width, player.height};
    const int shotHeight = static_cast<int>(findImage(imageOf(ObjectKind::playerShot))->height);
    std::vector<Track> hostiles;
    Aim target;
    forEachListed([&](const GameObject& object, bool) {
        if (!isHostile(object.kind)) return;
        hostiles.push_back(trackOf(object));
        if (!isTarget(object.kind)) return;
        const Aim aim = aimAt(hostiles.back(), ship, shotHeight);
        if (aim.framesToKill < target.framesToKill) target = aim;
    });

    const int offset = target.framesToKill == std::numeric_limits<int>::max() ? screenRight / 2 - (ship.x + ship.w / 2)
                                                                              : target.centre - (ship.x + ship.w / 2);
    const int direction = offset > playerStep / 2 ? 1 : offset < -playerStep / 2 ? -1 : 0;
    const Plan wanted{direction, (std::abs(offset) + playerStep / 2) / playerStep};
    const Plan choices[] = {wanted, {0, 0}, {-1, lookAhead}, {1, lookAhead}, {-1, 8}, {1, 8}};
    Plan chosen = wanted;
    int latestContact = 0;
    for (const Plan& plan : choices) {
        const int contact = firstContact(ship, plan, hostiles);
        if (contact > latestContact) {
            latestContact = contact;
            chosen = plan;
        }
        if (contact > lookAhead) break;  // safe: the earlier, the closer to the target
    }
    const int move = chosen.frames > 0 ? chosen.direction : 0;
    if (move < 0) keys[keyLeft] = 0x80;
    if (move > 0) keys[keyRight] = 0x80;
    // Steering comes before firing in a frame, so the shot starts from the moved ship.
    const int residual = offset - move * playerStep;
    if (target.framesToKill != std::numeric_limits<int>::max() && target.wait == 0 &&
        std::abs(residual) <= playerStep / 2)
        keys[keySpace] = 0x80;
}

}  // namespace

void botKeys(uint64_t, KeySnapshot& keys) {
    keys.fill(0);
    keys[keyReturn] = 0x80;
    if (const GameObject* player = findByKind(ObjectKind::player)) steerInPlay(*player, keys);
}

}  // namespace qv::test
