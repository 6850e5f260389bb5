#include "app/play_level.h"

#include "game/collisions.h"
#include "game/game_state.h"
#include "game/object_registry.h"
#include "game/player.h"
#include "game/wrapping_math.h"
#include "gfx/drawing.h"
#include "gfx/image_archive.h"
#include "gfx/image_ids.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/input.h"
#include "platform/sound.h"

namespace qv {

namespace {

constexpr int32_t playerStartX = 400;
constexpr uint32_t timeBarSourceBottom = 100;  // cut down to the bar image's own height

// Score, life icons and time bar, then every object, then the panel over all of them.
void drawPlayFrame(uint32_t elapsedInLevel) {
    clearFrame();
    drawNumber(gameState.score, backBuffer, scoreX, hudTextY);
    for (uint32_t i = 0; i < gameState.lives; ++i)
        drawImage(lifeIconImage, backBuffer, advance(firstLifeIconX, lifeIconSpacing * i), hudTextY);
    const int32_t barWidth = timeBarWidth(elapsedInLevel, gameState.levelTimeLimit);
    if (barWidth > 0)
        drawImagePart(timeBarImage, backBuffer, timeBarX, timeBarY, 0, 0, static_cast<uint32_t>(barWidth),
                      timeBarSourceBottom, 0);
    drawAll();
    drawImage(hudPanelImage, backBuffer, 0, hudTop);
    presentFrame();
}

// Half a pixel a millisecond; both arrows together cancel out.
void steer(Player& player, uint32_t dt) {
    if (isKeyDown(keyLeft)) player.x = moveBy(player.x, -1, dt / 2);
    if (isKeyDown(keyRight)) player.x = advance(player.x, dt / 2);
}

// One shot at a time, centred on the player's top edge.
void fireIfReady(const Player& player) {
    if (!isKeyDown(keySpace) || findByKind(ObjectKind::playerShot) != nullptr) return;
    const uint32_t shotHalfWidth = findImage(imageOf(ObjectKind::playerShot))->width / 2;
    // Without memory for it, no shot is fired in this frame; Space is tested again in the next.
    createObject<PlayerShot>(moveBy(advance(player.x, static_cast<uint32_t>(player.width / 2)), -1, shotHalfWidth),
                             player.y);
}

// Decides whether the attempt is over, in the order time-out, hit, cleared.
bool attemptEnded(Player& player, uint32_t elapsedInLevel) {
    if (static_cast<double>(elapsedInLevel) > gameState.levelTimeLimit) {
        player.kill();
        gameState.playerHit = 0;
        --gameState.lives;
        return true;
    }
    if (gameState.playerHit != 0) {
        gameState.playerHit = 0;
        --gameState.lives;
        return true;
    }
    if (gameState.enemiesLeft == 0) {
        ++gameState.level;
        return true;
    }
    return false;
}

}  // namespace

int32_t timeBarWidth(uint32_t elapsed, double timeLimit) {
    // The ratio first, in double precision, then truncated toward zero.
    return static_cast<int32_t>(timeBarFullWidth - elapsed * (timeBarFullWidth / timeLimit));
}

void playLevel() {
    playMusic(themeSegment);
    const auto playerHeight = static_cast<int32_t>(findImage(imageOf(ObjectKind::player))->height);
    Player* player = createObject<Player>(playerStartX, hudTop - playerHeight);
    if (player == nullptr) {
        // Every frame steers, aims and times out through the ship: without memory for it the
        // attempt cannot be played, and counts as lost.
        --gameState.lives;
        stopMusic(themeSegment);
        return;
    }
    gameState.levelStartTime = getTickCount();
    pollInput();
    for (;;) {
        const uint32_t now = getTickCount();
        gameState.frameTime = now;
        setAnimationTime(now);
        const uint32_t elapsedInLevel = gameState.frameTime - gameState.levelStartTime;
        drawPlayFrame(elapsedInLevel);
        pollInput();
        const uint32_t dt = getTickCount() - now;
        steer(*player, dt);
        if (isKeyDown(keyEscape)) {
            // Quitting ends the game at once; the theme plays on through the closing screens.
            gameState.lives = 0;
            return;
        }
        fireIfReady(*player);
        updateAll(dt);
        resolveCollisions();
        sweep();
        if (attemptEnded(*player, elapsedInLevel)) break;
    }
    stopMusic(themeSegment);
}

}  // namespace qv
