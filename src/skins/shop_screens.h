#pragma once
// The shop's screens, built into the game scene from the slot content: the grid shop with its
// three tabs in the screen controller's shop panel, and the two scrolling pages (ball and splash
// skins) of the scrolling-shop variant.
#include "skins/shop_content.h"

namespace rf {
class World;
}
class UI;

// Fills ui's ShopUINew, scrollingSkinShop and scrollingSplashShop (made by the game screens), each
// the first time it shows; content must outlive the scene.
void BuildShopScreens(rf::World& world, UI& ui, const ShopContent& content);
