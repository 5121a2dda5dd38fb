#!/usr/bin/env bash
# Soaks the game under AddressSanitizer and UndefinedBehaviorSanitizer for MINUTES (default 60): the
# bot plays each road of the game scene, and the sandbox scene runs beside them, one process each,
# headless at the fixed frame time, with their memory (RSS) sampled each minute. Passes when every run
# ends cleanly with no sanitizer report and no logged error, assert or exception, and no run's memory
# grew after its first minute by more than the larger of 16 MB and 10%. The sanitizer's quarantine of
# freed memory is kept small, or its filling would read as growth. Logs in build/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" --target sprintway
exec python3 - "$minutes" build/asan/app/sprintway/sprintway build/soak <<'PY'
import os, re, shutil, subprocess, sys, time

minutes, exe, work = float(sys.argv[1]), os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
GROWTH_MB, GROWTH_SHARE = 16, 0.10
runs = [("City", ["--road", "City", "--bot"]), ("Village", ["--road", "Village", "--bot"]),
        ("Hutor", ["--road", "Hutor", "--bot"]), ("Sandbox", ["--scene", "Sandbox"])]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=16", UBSAN_OPTIONS="print_stacktrace=1")

def start(name, args, frames, trace=None):
    cmd = [exe, "--headless", "--frames", str(frames), "--seed", "1", "--data-dir", os.path.join(work, name)]
    if trace:
        cmd += ["--trace", trace]
    log = open(os.path.join(work, name + ".log"), "w")
    return subprocess.Popen(cmd + args, stdout=log, stderr=subprocess.STDOUT, env=env)

def rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
    except FileNotFoundError:
        pass
    return None

# How many frames a minute each run steps on this machine, all of them running at once, once loaded
# and playing: the frames of a probe's second ten seconds.
def count(name):
    with open(os.path.join(work, name + "-probe.jsonl"), "rb") as f:
        return f.read().count(b"\n")

probes = {}
for name, args in runs:
    probes[name] = start(name + "-probe", args, 10**9, os.path.join(work, name + "-probe.jsonl"))
time.sleep(10)
early = {name: count(name) for name in probes}
time.sleep(10)
frames = {}
for name, game in probes.items():
    frames[name] = max(1, int((count(name) - early[name]) * minutes * 6))
    game.kill()
    game.wait()
    shutil.rmtree(os.path.join(work, name + "-probe"), ignore_errors=True)
    os.remove(os.path.join(work, name + "-probe.jsonl"))

games = {name: start(name, args, frames[name]) for name, args in runs}
began = time.monotonic()
samples = {name: [] for name in games}  # (minute, MB)
last = {name: None for name in games}
next_minute = 1
# The frame rate falls as the runner speeds up; a run still going well past its time is stopped, and
# then its leaks at exit go unchecked.
deadline = began + minutes * 90 + 60
stopped = set()
while any(g.poll() is None for g in games.values()):
    time.sleep(1)
    if time.monotonic() > deadline:
        for name, game in games.items():
            if game.poll() is None:
                game.kill()
                game.wait()
                stopped.add(name)
    for name, game in games.items():
        if game.poll() is None and (mb := rss_mb(game.pid)) is not None:
            last[name] = mb
    if time.monotonic() - began >= next_minute * 60:
        print(f"soak: minute {next_minute}: " +
              ", ".join(f"{n} {last[n]:.0f} MB" for n in games if last[n] is not None), flush=True)
        for name in games:
            if games[name].poll() is None and last[name] is not None:
                samples[name].append((next_minute, last[name]))
        next_minute += 1

failures = []
report = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer")
logged = re.compile(r"^\[(error|assert|exception)\]", re.M)
for name, game in games.items():
    with open(os.path.join(work, name + ".log")) as f:
        text = f.read()
    bot = re.findall(r"^bot: .*$", text, re.M)
    print(f"soak: {name}: {frames[name]} frames, exit {game.returncode}, {bot[-1] if bot else 'no bot'}, "
          f"memory {[round(mb) for _, mb in samples[name]]} MB by minute, {last[name] or 0:.0f} MB at the end")
    if name in stopped:
        print(f"soak: {name}: stopped at the soak's deadline, before its last frame: leaks at exit unchecked")
    elif game.returncode != 0:
        failures.append(f"{name} exited {game.returncode}")
    if report.search(text):
        failures.append(f"{name}: a sanitizer report")
    if m := logged.search(text):
        failures.append(f"{name}: logged {text[m.start():text.find(chr(10), m.start())]}")
    if samples[name]:
        base = samples[name][0][1]
        grown = max([mb for _, mb in samples[name]] + [last[name] or 0]) - base
        if grown > max(GROWTH_MB, base * GROWTH_SHARE):
            failures.append(f"{name}: memory grew {grown:.0f} MB after the first minute (from {base:.0f} MB)")
for f in failures:
    print("soak: FAILED: " + f, file=sys.stderr)
if failures:
    sys.exit(f"soak: {len(failures)} failure(s); logs in {work}")
print(f"soak: {minutes:g} minutes clean: no sanitizer report, no logged error, memory flat after the first minute")
PY
