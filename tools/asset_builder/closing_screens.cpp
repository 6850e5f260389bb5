/*
 * Composes the full-screen pictures for level cards, game over, victory and farewell. Each
 * function starts from a space backdrop, paints over it from back to front and returns the
 * finished canvas, so the order of the calls decides what covers what. The sprites and the font
 * come from the caller's ScreenArt, which is only read. Positions are fixed pixel coordinates,
 * with the headings centred on x = 400.
 */
#include "tools/asset_builder/closing_screens.h"

#include <cmath>
#include <string>

#include "gfx/image_ids.h"
#include "tools/asset_builder/backdrop.h"
#include "tools/asset_builder/lcg.h"

namespace qv {

namespace {

// What a level's card says about its enemy; the colour tints the backdrop, the featured sprite and
// the name alike.
struct EnemyIntro {
    const char* name;
    const char* habit;
    Color colour;
};

// In level order: level 1 reads entry 0. The same index picks the sprite from art.enemies, so the
// two lists must stay in step.
constexpr EnemyIntro intros[8] = {
    {"DRIFTERS", "THEY DRIFT ACROSS IN ROWS", rgb(110, 230, 90)},
    {"DIVERS", "EVERY PASS BRINGS THEM LOWER", rgb(255, 140, 40)},
    {"CREEPERS", "SLOW, BUT THEY SHOOT BACK", rgb(200, 120, 255)},
    {"SWEEPERS", "HIT ONE AND IT FIRES A LAST SHOT", rgb(70, 210, 240)},
    {"BOUNCERS", "THEY BOUNCE AROUND THE SKY", rgb(250, 220, 40)},
    {"SWARMERS", "THEY POUR DOWN FROM ABOVE", rgb(255, 90, 170)},
    {"SQUADRONS", "THEY FLY AS ONE AND FIRE BACK", rgb(120, 150, 255)},
    {"ZIGZAGGERS", "THEY ZIGZAG STRAIGHT AT YOU", rgb(240, 235, 220)},
};

// A firework: sparks on rays from the centre, brighter near it.
void drawBurst(Canvas& canvas, double cx, double cy, double radius, Color colour, uint32_t seed) {
    // Each ray takes two numbers, first for its angle and then for its length, so a given seed
    // repeats the same burst.
    Lcg random(seed);
    drawGlow(canvas, cx, cy, radius * 0.6, colour, 0.3);
    constexpr int rays = 28;
    for (int ray = 0; ray < rays; ++ray) {
        // Rays are spread evenly, each turned by up to half the gap to the next, so they look
        // irregular but keep their order.
        const double angle = 2 * 3.14159265358979 * (ray + random.unit() * 0.5) / rays;
        const double length = radius * (0.7 + 0.3 * random.unit());
        for (double r = radius * 0.2; r < length; r += 3) {
            // Falls to 0 at the tip. On a full-length ray the first spark, at 0.2 of the radius,
            // has fade 0.8: 48% white mixed in and alpha 0.88. Near the tip it is almost the plain
            // colour at alpha 0.4.
            const double fade = 1 - r / length;
            canvas.blend(static_cast<int>(cx + std::cos(angle) * r), static_cast<int>(cy + std::sin(angle) * r),
                         mix(colour, rgb(255, 255, 255), fade * 0.6), 0.4 + 0.6 * fade);
        }
        // A small solid dot ends the ray, since the sparks are weakest there.
        canvas.fillCircle(cx + std::cos(angle) * length, cy + std::sin(angle) * length, 1.6, colour);
    }
}

}  // namespace

Canvas introCard(const ScreenArt& art, int level) {
    // level must be 1 to 8, as it indexes the table unchecked. art.enemies needs an entry for it
    // with at least one frame.
    const EnemyIntro& intro = intros[level - 1];
    Canvas canvas = spaceBackdrop(introCardImage(static_cast<uint32_t>(level)), scaled(intro.colour, 0.55));
    drawTextCentred(canvas, art.font, "LEVEL " + std::to_string(level),
                    headlineStyle(8, rgb(255, 250, 170), palette::ember, rgb(150, 40, 170)), 400, 70);
    drawFeatured(canvas, art.enemies[level - 1].front(), 4, 400, 290, intro.colour);
    drawTextCentred(canvas, art.font, intro.name, plainStyle(4, intro.colour), 400, 390);
    drawTextCentred(canvas, art.font, intro.habit, plainStyle(2, palette::paper), 400, 440);
    drawPrompt(canvas, art.font, "PRESS ENTER", 510);
    return canvas;
}

Canvas gameOverScreen(const ScreenArt& art) {
    Canvas canvas = spaceBackdrop(gameOverImage, rgb(170, 30, 30));
    drawTextCentred(canvas, art.font, "GAME OVER",
                    headlineStyle(10, rgb(255, 200, 160), rgb(220, 20, 30), rgb(90, 10, 40)), 400, 130);
    drawTextCentred(canvas, art.font, "THE INVADERS HAVE TAKEN THE SKY", plainStyle(2, palette::paper), 400, 248);
    // The ship goes up in flames while the invaders look on.
    drawBurst(canvas, 400, 400, 66, rgb(255, 160, 60), 7);
    // Comes after the burst at the same centre, so the ship stays visible in front of the flames.
    drawFeatured(canvas, art.player.front(), 2, 400, 400, palette::ember);
    // Enemy numbers counted from 1, hence the - 1 below. They stand at x = 170, 400 and 630, the
    // middle one 14 pixels higher.
    constexpr int watchers[] = {1, 8, 7};
    for (int i = 0; i < 3; ++i)
        drawFeatured(canvas, art.enemies[watchers[i] - 1].front(), 2, 170 + 230 * i, 320 - (i == 1) * 14,
                     rgb(150, 20, 30));
    drawPrompt(canvas, art.font, "PRESS ENTER", 490);
    return canvas;
}

Canvas victoryScreen(const ScreenArt& art) {
    Canvas canvas = spaceBackdrop(victoryImage, rgb(150, 110, 30));
    constexpr struct {
        int x, y, radius;
        Color colour;
    } bursts[] = {{140, 150, 80, rgb(255, 90, 170)},
                  {660, 130, 90, rgb(90, 220, 255)},
                  {110, 420, 70, rgb(120, 255, 120)},
                  {690, 410, 75, rgb(255, 214, 80)}};
    uint32_t seed = 1;
    // The seed goes up with each burst, so the four differ in their rays as well as in colour and
    // size. They are painted before the text, which stays readable on top.
    for (const auto& burst : bursts) drawBurst(canvas, burst.x, burst.y, burst.radius, burst.colour, seed++);
    drawTextCentred(canvas, art.font, "VICTORY!",
                    headlineStyle(10, rgb(255, 255, 200), palette::gold, rgb(160, 80, 20)), 400, 110);
    drawTextCentred(canvas, art.font, "ALL EIGHT WAVES DESTROYED", plainStyle(3, palette::cyan), 400, 230);
    drawTextCentred(canvas, art.font, "THE COLONIES ARE SAFE", plainStyle(2, palette::paper), 400, 270);
    drawFeatured(canvas, art.player.front(), 4, 400, 370, rgb(120, 190, 255));
    drawPrompt(canvas, art.font, "PRESS ENTER", 470);
    return canvas;
}

Canvas finalScreen(const ScreenArt& art) {
    Canvas canvas = spaceBackdrop(finalImage, rgb(60, 40, 150));
    drawLogo(canvas, art.font, 9, 400, 110);
    drawTextCentred(canvas, art.font, "THANKS FOR PLAYING", plainStyle(4, palette::gold), 400, 250);
    // Sprites are spaced 60 pixels apart from x = 190. Eight of them end at 190 + 7 * 60 = 610,
    // which centres the row on 400; another count would need a different start. Subtracting half
    // the sprite's size lines up the centres even when sizes differ.
    for (size_t i = 0; i < art.enemies.size(); ++i) {
        const Canvas& enemy = art.enemies[i].front();
        canvas.draw(enemy, 400 + static_cast<int>(i) * 60 - 210 - enemy.width() / 2, 340 - enemy.height() / 2);
    }
    drawTextCentred(canvas, art.font, "SEE YOU AGAIN, PILOT", plainStyle(2, palette::cyan), 400, 400);
    drawPrompt(canvas, art.font, "PRESS ENTER TO EXIT", 480);
    return canvas;
}

}  // namespace qv
