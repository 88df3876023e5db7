// Does nothing when called: an empty function with external linkage.
void vorla_game_anchor() {}
