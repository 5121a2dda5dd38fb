// Under node, a headless run of the game asks the real server-time server for the day and gets it
// while the frames run: the frame loop gives node's event loop its turns.
//   node HeadlessWebRequest.mjs GAME_JS SERVERTIME_EXE...   (the first server that exists is used)
import {spawn} from "node:child_process";
import {existsSync, mkdtempSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";

const [game, ...servers] = process.argv.slice(2);
const server = servers.find((s) => existsSync(s));
if (!server) {
  console.log("no desktop build of the server-time server (tried " + servers.join(", ") + ")");
  process.exit(77);
}

const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };

function startServer(fixedTime) {
  return new Promise((resolve, reject) => {
    const child = spawn(server, ["--port", "0", "--fixed-time", fixedTime], {stdio: ["ignore", "pipe", "inherit"]});
    let out = "";
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const m = /listening on 127\.0\.0\.1:(\d+)/.exec(out);
      if (m) resolve({child, url: "http://127.0.0.1:" + m[1] + "/"});
    });
    child.on("exit", (code) => reject(new Error("the server-time server exited with " + code)));
  });
}

function runGame(args) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [game, "--headless", ...args], {stdio: ["ignore", "ignore", "pipe"]});
    let err = "";
    child.stderr.on("data", (chunk) => { err += chunk; });
    child.on("exit", (code) => resolve({code, err}));
  });
}

const data = mkdtempSync(join(tmpdir(), "sprintway-fetch-"));
// The hundredth day of 2024: 9 April.
const {child, url} = await startServer("2024-04-09T12:00:00");
try {
  const run = await runGame(["--scene", "Game_Runner", "--frames", "600", "--set", "serverTime.url=" + url,
                             "--data-dir", join(data, "answered")]);
  check(run.code === 0, "the run exited " + run.code);
  check(/EZ_Time\.GetServerTime completed\.\n 4\/9\/2024 12:00:00 AM 12:0/.test(run.err),
        "the server's day never reached the game");
  check(!run.err.includes("giving up"), "the request gave up");
  if (failures.length) console.log(run.err.split("\n").slice(-15).join("\n"));

  // Nobody listening: the run still ends on time, with the offline day.
  child.kill();
  await new Promise((r) => child.on("exit", r));
  const offline = await runGame(["--scene", "Game_Runner", "--frames", "600", "--set", "serverTime.url=" + url,
                                 "--data-dir", join(data, "refused")]);
  check(offline.code === 0, "the run without a server exited " + offline.code);
  check(offline.err.includes("EZ_Time.GetServerTime completed."), "the refused request never finished");
} finally {
  child.kill();
  rmSync(data, {recursive: true, force: true});
}
for (const f of failures) console.log("FAIL: " + f);
process.exit(failures.length ? 1 : 0);
