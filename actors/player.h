// The player's steering, eating, movement and mouth (module basZampo).
#pragma once

// The player's start state: centre (224, 376), facing right, half a tile before a centre, mouth closed.
void PlayerStartState();
// One tick of the player: keys, turning, eating ahead, moving with the tunnel wrap, the mouth, and
// Sprites[0]. Called first in every game tick.
void MovePlayer();
