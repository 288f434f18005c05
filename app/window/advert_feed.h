#pragma once
// What the sandbox adverts show, turned into the desktop front end's advert view: the full-screen
// ad the mediation sandbox is showing becomes a card with its countdown, closed by the player;
// visible banners become strips, the audio advert's logo sits on the UI rect it is linked to, and
// a store page or the mediation debugger that a phone would open becomes a card naming it.
#include "platform/desktop/advert_view.h"

namespace app {

/// Makes the sandbox's full-screen ads wait for the player's close (call after each launch).
void LetPlayerCloseAdverts();
/// Fills `view` from the sandbox; `closeClicked` closes an ad that waits for the player.
void FillAdvertView(desktop::AdvertView& view, bool closeClicked);

}  // namespace app
