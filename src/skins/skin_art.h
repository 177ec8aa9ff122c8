#pragma once
// The skins' pictures, drawn by code into the texture library (platform/texture_library.h) when first
// asked for: ball skin wraps, splash mark sprites, column patterns and the shop's slot pictures. Seeded and
// deterministic, so every build and platform draws the same pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace SkinArt {

constexpr int kBallSkins = 12;      // ball skins 0 to 11; 0 is the plain ball in the scheme's colours
constexpr int kSplashSprites = 9;   // entry 0 the default mark, entry n - 11 for splash skin n (12 to 19)
constexpr int kColumnTextures = 8;  // entry n - 12 for column skin n (12 to 19)
constexpr uint64_t kSeed = 0x5EED5C1Eull;

// Texture names. Ball skin n >= 1 wraps its sphere with BallTexture(n) (longitude across, top row
// the north pole); skin 0 has none.
std::string BallTexture(int skin);
std::string SplashSprite(int entry);   // white mark on transparent, tinted when drawn
std::string ColumnTexture(int entry);  // tileable, light, tinted by the column's colours
// Shop pictures: a shaded ball, a splash mark, a column patch (96 x 96).
std::string BallIcon(int skin);
std::string SplashIcon(int entry);
std::string ColumnIcon(int entry);
std::string PlainColumnIcon();  // the default column, in the first scheme's colour
// The shop's own marks: a rounded selection frame (transparent inside) and a padlock, both white
// for tinting.
constexpr const char* kSelectFrame = "shop_select";
constexpr const char* kPadlock = "shop_lock";
constexpr const char* kCoin = "shop_coin";  // a gold coin, for prices

// The name of every picture Draw registers.
std::vector<std::string> Names();

// Registers every picture with the texture library unless it is already there; each is painted
// when first asked for (Textures::Find). Main thread.
void Draw(uint64_t seed = kSeed);

}  // namespace SkinArt
