// The game's executable: `sprintway --headless --scene NAME --frames N` runs frame by frame without a
// window; without --headless it opens the window front end when the build has one.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/sprintway/App.h"

int main(int argc, char** argv) {
    return sprintway::RunApp(argc, argv);
}
