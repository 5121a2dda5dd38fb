#!/usr/bin/env bash
# Kills the bot's headless game with SIGKILL at N random frames (default 20), each run going on from
# the store the killed one left, as a player's would. After each kill the store must pass SQLite's
# integrity check and hold every value the trace showed as stored at the last frame it finished. A
# kill between the end-of-frame flush and that frame's trace line leaves the store one frame ahead:
# then the run's recording is replayed one frame further, from a copy of the store it started with,
# and the store must match that frame instead. Exits non-zero on the first failure, keeping its files
# in build/crashtest/failed/. The game is the debug build's, or CRASHTEST_PRESET's (the test command
# uses the sanitizer build it has already made).
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-20}
preset=${CRASHTEST_PRESET:-dev}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target sprintway
exec python3 - "$kills" "build/$preset/app/sprintway/sprintway" build/crashtest <<'PY'
import json, os, random, shutil, signal, sqlite3, subprocess, sys, time

kills, exe, work = int(sys.argv[1]), os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
keys = ["money", "BestScore", "CountCrystals", "keys"]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
data, start = os.path.join(work, "data"), os.path.join(work, "start")
trace, record = os.path.join(work, "trace.jsonl"), os.path.join(work, "run.rec")
rng = random.Random(int(os.environ.get("CRASHTEST_SEED", "1")))

def lines(path):
    with open(path, "rb") as f:
        text = f.read().decode()
    return [json.loads(l) for l in text.split("\n")[:-1]]  # a line cut by the kill has no newline

def stored(db):
    con = sqlite3.connect(db)
    try:
        check = con.execute("PRAGMA integrity_check").fetchall()
        rows = dict(con.execute("SELECT key, int_value FROM stored_values WHERE int_value IS NOT NULL").fetchall())
    finally:
        con.close()
    return check, {k: rows.get(k) or 0 for k in keys}

def fail(i, why):
    failed = os.path.join(work, "failed")
    shutil.copytree(work, failed + ".tmp", ignore=shutil.ignore_patterns("failed*"))
    os.rename(failed + ".tmp", failed)
    sys.exit(f"crashtest: kill {i}: {why} (files in {failed})")

ahead = 0
frames_run = 0
for i in range(1, kills + 1):
    shutil.rmtree(start, ignore_errors=True)
    if os.path.isdir(data):
        shutil.copytree(data, start)
    frame = rng.randint(1, 3000)
    road = rng.choice(["City", "Village", "Hutor"])
    for f in (trace, record):
        if os.path.exists(f):
            os.remove(f)
    game = subprocess.Popen([exe, "--headless", "--bot", "--road", road, "--seed", str(i), "--data-dir", data,
                             "--trace", trace, "--record", record],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Poll the trace until the chosen frame has been written, then kill without warning.
    while game.poll() is None:
        try:
            with open(trace, "rb") as f:
                if f.read().count(b"\n") >= frame:
                    break
        except FileNotFoundError:
            pass
        time.sleep(0.0005)
    if game.poll() is not None:
        fail(i, f"the game ended on its own with {game.returncode}")
    game.send_signal(signal.SIGKILL)
    game.wait()
    done = lines(trace)
    frames_run += len(done)
    check, values = stored(os.path.join(data, "stored-values.db"))
    if check != [("ok",)]:
        fail(i, f"integrity check: {check}")
    want = {k: done[-1][k] for k in keys}
    if values == want:
        continue
    # One frame further from the same start: what the flush of the unfinished frame wrote.
    again = os.path.join(work, "again")
    shutil.rmtree(again, ignore_errors=True)
    if os.path.isdir(start):
        shutil.copytree(start, again)
    replayed = os.path.join(work, "replayed.jsonl")
    subprocess.run([exe, "--replay", record, "--frames", str(len(done) + 1), "--data-dir", again,
                    "--trace", replayed], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    next_frame = lines(replayed)
    if len(next_frame) == len(done) + 1 and values == {k: next_frame[-1][k] for k in keys}:
        ahead += 1
        continue
    fail(i, f"after frame {len(done)} the store holds {values}, the trace showed {want}")

_, last = stored(os.path.join(data, "stored-values.db"))
print(f"crashtest: {kills} kills after {frames_run} frames in all: every store passed the integrity check "
      f"and held the trace's values ({ahead} one frame ahead); last store {last}")
PY
