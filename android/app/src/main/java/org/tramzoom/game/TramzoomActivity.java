// The game's activity: SDL's activity, told which native libraries to load (SDL2, SDL2_mixer
// and the game itself, libmain.so, whose SDL_main SDL calls).
package org.tramzoom.game;

import org.libsdl.app.SDLActivity;

public class TramzoomActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_mixer", "main"};
    }
}
