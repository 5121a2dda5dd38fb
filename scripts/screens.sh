#!/usr/bin/env bash
# Regenerates docs/screens/: every screen of the game at 1280x720 and at 800x480, each drawn by the
# release build in a real window under Xvfb (software GL) from scripted input at the fixed frame time,
# and the shop, the game over, the settings and the shared board again in Russian and Polish
# (shop-ru-1280x720.png).
# Names given (scripts/screens.sh shop-ru settings) draw only those screens.
# A run with a power-up is found first headless: the bot plays until the trace shows one active, and
# the window then stops a moment later on the same frame-for-frame run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target sprintway servertime
exec python3 - build/release/app/sprintway/sprintway docs/screens build/release/app/servertime/servertime "$@" <<'PY'
import atexit, json, os, shutil, subprocess, sys, tempfile, time

exe, out, server = os.path.abspath(sys.argv[1]), sys.argv[2], os.path.abspath(sys.argv[3])
only = set(sys.argv[4:])
def wanted(name):
    return not only or name in only
os.makedirs(out, exist_ok=True)
work = tempfile.mkdtemp(prefix="sprintway-screens-")
SIZES = [(1280, 720), (800, 480)]

# The daily tasks need the day: a time server on a port of its own, at a fixed time, for every run.
port = 18089
clock = subprocess.Popen([server, "--port", str(port), "--fixed-time", "2026-12-24T12:00:00"],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
atexit.register(clock.terminate)
# The shared board's screen, with players of a stand-in server.
board_port = 18090
board = subprocess.Popen([sys.executable, "scripts/leaderboard-standin.py", str(board_port)],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
atexit.register(board.terminate)
time.sleep(0.5)

def game(args, data):
    return [exe, "--seed", "3", "--data-dir", os.path.join(work, data),
            "--set", f"serverTime.url=http://127.0.0.1:{port}/"] + args

def script(name, lines):
    path = os.path.join(work, name + ".txt")
    with open(path, "w") as f:
        f.write("".join(line + "\n" for line in lines))
    return path

# The first frame at which the bot's run on a road has a power-up working, plus a moment to show it.
def power_up_frame(road):
    trace = os.path.join(work, road + ".jsonl")
    subprocess.run(game(["--headless", "--scene", "Game_Runner", "--road", road, "--bot", "--frames", "20000",
                         "--trace", trace], road + "-probe"), check=True, stdout=subprocess.DEVNULL)
    with open(trace) as f:
        for line in f:
            d = json.loads(line)
            if d.get("scoreMultiplyer", 1) != 1 or d.get("coinsMultiplyer", 1) != 1 or d.get("activePowerUps"):
                return d["frame"] + 40
    sys.exit(f"screens: the bot took no power-up on the {road} road")

# The frame a run that nobody steers has ended, plus the game-over screen's settling.
def game_over_frame():
    trace = os.path.join(work, "over.jsonl")
    subprocess.run(game(["--headless", "--scene", "Game_Runner", "--frames", "3000", "--trace", trace,
                         "--input", script("play", ["120 click ButtonPlay_players"])], "over-probe"),
                   check=True, stdout=subprocess.DEVNULL)
    with open(trace) as f:
        for line in f:
            d = json.loads(line)
            if d["frame"] > 130 and d["isGameOver"]:
                return d["frame"] + 90
    sys.exit("screens: the unsteered run never ended")

SHOTS = [
    ("loading", ["--scene", "Game_Runner"], 8, None),
    ("shop", ["--scene", "Game_Runner"], 150, None),
    ("colouring", ["--scene", "Game_Runner"], 170, ["120 click ButtonPaint"]),
    ("bonus-shop", ["--scene", "Game_Runner"], 200, ["120 click ButtonChangeShop"]),
    ("game-over", ["--scene", "Game_Runner"], game_over_frame(), ["120 click ButtonPlay_players"]),
    ("tasks", ["--scene", "Game_Runner"], 170, ["120 click ButtonShowTasks"]),
    ("pause", ["--scene", "Game_Runner", "--bot"], 640, ["600 key P"]),
    ("main-menu", ["--scene", "Preload"], 150, None),
    ("settings", ["--scene", "mainmenu"], 110, ["60 click ButtonSettings"]),
    ("story-map", ["--scene", "map"], 120, None),
    ("leaderboard", ["--scene", "Game_Runner", "--set", "games.playerName=Ann", "--set",
                     f"leaderboard.url=http://127.0.0.1:{board_port}/"], 200, ["120 click RatingInMenu"]),
]
for road in ["City", "Village", "Hutor"]:
    if wanted("run-" + road.lower()):
        SHOTS.append(("run-" + road.lower(), ["--scene", "Game_Runner", "--road", road, "--bot"],
                      power_up_frame(road), None))
SHOTS = [shot + ("en_US.UTF-8",) for shot in SHOTS]
# The longest translations, through the device's language.
for code, locale in [("ru", "ru_RU.UTF-8"), ("pl", "pl_PL.UTF-8")]:
    SHOTS += [(f"{name}-{code}", args, frames, lines, locale)
              for name, args, frames, lines, _ in SHOTS[:] if name in ("shop", "game-over", "settings", "leaderboard")]

failed = False
for name, args, frames, lines, locale in [shot for shot in SHOTS if wanted(shot[0])]:
    for w, h in SIZES:
        extra = ["--input", script(name, lines)] if lines else []
        png = os.path.join(out, f"{name}-{w}x{h}.png")
        cmd = ["xvfb-run", "-a", "-s", f"-screen 0 {w}x{h}x24"] + game(
            args + extra + ["--width", str(w), "--height", str(h), "--frames", str(frames), "--screenshot", png],
            f"{name}-{w}")
        env = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_MESSAGES", "LANG")}
        env["LC_ALL"] = locale
        r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
        if r.returncode != 0 or not os.path.exists(png):
            failed = True
            print(f"screens: {name} at {w}x{h} failed:\n{r.stderr}", file=sys.stderr)
        else:
            print(f"screens: {png}")
shutil.rmtree(work, ignore_errors=True)
sys.exit(1 if failed else 0)
PY
