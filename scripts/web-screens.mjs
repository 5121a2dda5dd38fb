// The page's screens as a player sees them, from headless chromium (SwiftShader WebGL2) driven over
// its DevTools pipe, so nothing but node and chromium is needed:
//   node scripts/web-screens.mjs BASE_URL OUT_DIR [NAME...]   (names given: only those screens)
// Each shot waits on what the page says of itself (window.sprintway: frames stepped, the trace).
import {spawn} from "node:child_process";
import {mkdtempSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";

const [base, out, ...only] = process.argv.slice(2);
const sizes = [[1280, 720], [844, 390]];
// A phone (a touch screen) held upright gets the hint over the paused game instead.
const upright = [390, 844];
// name, query, the moment to take it (a JS expression over `s`, window.sprintway), a time limit.
const shots = [
  // The page's own bar while the data downloads, on a slow line.
  ["loading", "", "parseFloat(document.getElementById('loading-bar')?.style.width) >= 45", 60, 300000],
  ["startup", "", "s.frame >= 3", 60],
  ["main-menu", "trace=1", "s.trace.length > 0 && JSON.parse(s.trace.at(-1)).scene === 'mainmenu' && s.frame > (s.menuAt ??= s.frame) + 20", 180],
  ["run", "scene=Game_Runner&road=City&bot=1&seed=3&trace=1",
   "s.trace.length > 0 && JSON.parse(s.trace.at(-1)).score >= 40", 300],
  // The tab loses the focus during a run: the run waits under the pause menu.
  ["paused", "scene=Game_Runner&road=City&seed=3&trace=1&bot=1",
   "s.trace.length > 0 && JSON.parse(s.trace.at(-1)).score >= 40 && (s.blurAt ??= (window.dispatchEvent(new Event('blur')), s.frame)) && s.paused && s.frame > s.blurAt + 30", 300],
];

const profile = mkdtempSync(join(tmpdir(), "sprintway-chromium-"));
const chrome = spawn("chromium", ["--headless=new", "--no-sandbox", "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader", "--remote-debugging-pipe", "--user-data-dir=" + profile,
  "--hide-scrollbars", "--mute-audio", "about:blank"], {stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"]});
const toChrome = chrome.stdio[3], fromChrome = chrome.stdio[4];
let nextId = 1, buffer = "";
const waiting = new Map();
fromChrome.on("data", (chunk) => {
  buffer += chunk.toString("utf8");
  let end;
  while ((end = buffer.indexOf("\0")) >= 0) {
    const message = JSON.parse(buffer.slice(0, end));
    buffer = buffer.slice(end + 1);
    if (message.id && waiting.has(message.id)) {
      const {resolve, reject} = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
    }
  }
});
const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
  const id = nextId++;
  waiting.set(id, {resolve, reject});
  toChrome.write(JSON.stringify({id, method, params, sessionId}) + "\0");
});
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let failed = false;
try {
  const {targetId} = await send("Target.createTarget", {url: "about:blank"});
  const {sessionId} = await send("Target.attachToTarget", {targetId, flatten: true});
  const page = (method, params) => send(method, params, sessionId);
  await page("Page.enable");
  await page("Runtime.enable");
  const plan = [];
  for (const size of sizes) for (const shot of shots) plan.push([size, shot]);
  plan.push([upright, ["upright", "scene=Game_Runner&road=City&bot=1&seed=3", "s.frame >= 30 && s.paused", 300]]);
  await page("Network.enable");
  for (const [[width, height], [name, query, ready, seconds, bytesPerSecond]] of plan) {
    if (only.length && !only.includes(name)) continue;
    {
      const phone = name === "upright";
      await page("Emulation.setDeviceMetricsOverride", {width, height, deviceScaleFactor: 1, mobile: phone});
      await page("Emulation.setTouchEmulationEnabled", {enabled: phone, maxTouchPoints: phone ? 5 : 1});
      await page("Network.setCacheDisabled", {cacheDisabled: true});
      await page("Network.emulateNetworkConditions", {offline: false, latency: 0, uploadThroughput: -1,
        downloadThroughput: bytesPerSecond || -1});
      await page("Page.navigate", {url: base + (query ? "?" + query : "")});
      const until = Date.now() + seconds * 1000;
      let ok = false;
      while (Date.now() < until) {
        const {result} = await page("Runtime.evaluate", {returnByValue: true,
          expression: `(() => { const s = window.sprintway; if (!s) return false; if (s.errors.length) return "error: " + s.errors.join("; "); return !!(${ready}); })()`});
        if (typeof result.value === "string") throw new Error(name + ": " + result.value);
        if (result.value) { ok = true; break; }
        await sleep(100);
      }
      if (!ok) {
        const {result} = await page("Runtime.evaluate", {returnByValue: true,
          expression: "(() => { const s = window.sprintway || {}; return 'frame ' + s.frame + ': ' + ((s.trace || []).at(-1) || ''); })()"});
        console.error(`${name} ${width}x${height}: not ready within ${seconds} s (${result.value})`);
        failed = true;
        continue;
      }
      const {data} = await page("Page.captureScreenshot", {format: "png"});
      const file = join(out, `web-${name}-${width}x${height}.png`);
      writeFileSync(file, Buffer.from(data, "base64"));
      console.log(file);
    }
  }
} catch (e) {
  console.error(String(e));
  failed = true;
} finally {
  const exited = new Promise((r) => chrome.on("exit", r));
  chrome.kill();
  await exited;
  rmSync(profile, {recursive: true, force: true});
}
process.exit(failed ? 1 : 0);
