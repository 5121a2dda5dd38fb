// The engine's browser pieces in headless chromium, on their own page (tests/browser/platform): the
// stored values kept in IndexedDB across a reload and a closed tab, a second tab and a browser that
// refuses storage or runs out of room playing on in memory, sound that starts only with a gesture, and
// the server-time server read from the page's other origin.
// Usage: node platform.test.mjs FOLDER (the folder with platform.html and platform_page.js).
import {spawn} from "node:child_process";
import {existsSync} from "node:fs";
import {dirname, join, resolve} from "node:path";
import {fileURLToPath} from "node:url";

import {check, checkEqual, haveChromium, launch, loadPuppeteer, openPage, run, serve, SKIP, waitIn}
    from "./harness.mjs";

const folder = process.argv[2];
if (!folder || !existsSync(join(folder, "platform_page.js"))) {
  console.log(`skip: no platform_page.js in ${folder} (build the web preset)`);
  process.exit(SKIP);
}
const puppeteer = await loadPuppeteer();
if (!puppeteer || !haveChromium()) process.exit(SKIP);

const server = await serve(folder);
const browser = await launch(puppeteer);
const pageUrl = `${server.url}/platform.html`;

// A page of the platform test program, loaded and past main.
async function open(context, options) {
  const opened = await openPage(context, options);
  await opened.page.goto(pageUrl);
  await waitIn(opened.page, () => window.pageReady, 10000, "the page to start");
  return opened;
}

async function reload(page) {
  await page.reload();
  await waitIn(page, () => window.pageReady, 10000, "the page to start again");
}

// Writes `value` under `key` and ends the frame, in one go: nothing waits for the browser's storage.
function write(page, key, value) {
  return page.evaluate((k, v) => {
    Module.ccall("page_set_int", null, ["string", "number"], [k, v]);
    Module._page_frame(1 / 60);
  }, key, value);
}

function read(page, key) {
  return page.evaluate((k) => Module.ccall("page_get_int", "number", ["string"], [k]), key);
}

function storage(page) {
  return page.evaluate(() => ({
    canSave: Module._page_can_save() === 1,
    keeps: Module.sprintwayStorage.keeps,
    reason: Module.sprintwayStorage.reason,
    owner: Module.sprintwayStorage.owner,
  }));
}

function noProblems(...pages) {
  for (const {problems} of pages) checkEqual(problems, [], "console errors or page errors");
}

const tests = [
  ["a value written before a frame ended survives a reload and a closed tab", async () => {
    const context = await browser.createBrowserContext();
    const first = await open(context);
    checkEqual(await storage(first.page), {canSave: true, keeps: true, reason: "", owner: true},
               "a first tab keeps its values");
    await write(first.page, "money", 1234);
    await reload(first.page);
    checkEqual(await read(first.page, "money"), 1234, "after a reload");

    await write(first.page, "money", 1250);
    await first.page.close();
    const again = await open(context);
    checkEqual(await read(again.page, "money"), 1250, "after the tab was closed and opened again");
    noProblems(first, again);

    // A tab that dies gets no pagehide: the frame's own save is all there is.
    await write(again.page, "money", 1300);
    const cdp = await again.page.createCDPSession();
    const crashed = new Promise((done) => again.page.once("error", done));
    // Never answered: the page is gone.
    cdp.send("Page.crash").catch(() => {});
    await crashed;
    const revived = await open(context);
    checkEqual(await read(revived.page, "money"), 1300, "after the tab crashed");
    noProblems(revived);
    await context.close();
  }],

  ["a browser that refuses IndexedDB plays on in memory with the notice", async () => {
    const context = await browser.createBrowserContext();
    const refused = await open(context, {
      beforeLoad: () => {
        IDBFactory.prototype.open = () => {
          throw new DOMException("The user denied permission to access the database.", "SecurityError");
        };
      },
    });
    checkEqual(await storage(refused.page), {canSave: false, keeps: false, reason: "refused", owner: true},
               "storage refused");
    await write(refused.page, "money", 77);
    checkEqual(await read(refused.page, "money"), 77, "values still work in memory");
    noProblems(refused);
    await context.close();
  }],

  ["a full quota shows the notice until a save fits again", async () => {
    const context = await browser.createBrowserContext();
    const tab = await open(context);
    await write(tab.page, "money", 10);
    await tab.page.evaluate(() => {
      window.realPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = () => {
        throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      };
    });
    await write(tab.page, "money", 20);
    // At once, or after the save still on its way.
    await waitIn(tab.page, () => !Module.sprintwayStorage.keeps, 5000, "the failed save");
    checkEqual(await storage(tab.page), {canSave: false, keeps: false, reason: "no room", owner: true},
               "while the quota is full");
    checkEqual(await read(tab.page, "money"), 20, "the value plays on in memory");
    await tab.page.evaluate(() => {
      IDBObjectStore.prototype.put = window.realPut;
    });
    // The page tries again by itself, without another write.
    await waitIn(tab.page, () => Module.sprintwayStorage.keeps, 10000, "a save that fits");
    checkEqual((await storage(tab.page)).canSave, true, "saving again");
    await reload(tab.page);
    checkEqual(await read(tab.page, "money"), 20, "what was written while full was saved after");
    noProblems(tab);
    await context.close();
  }],
];

tests.push(["site data cleared while the page plays: the page saves everything again into a new database",
            async () => {
  const context = await browser.createBrowserContext();
  const tab = await open(context);
  await write(tab.page, "money", 500);
  await write(tab.page, "keys", 3);
  await waitIn(tab.page, () => Module.sprintwayStorage.saves >= 2, 5000, "the saves");
  const cdp = await tab.page.createCDPSession();
  await cdp.send("Storage.clearDataForOrigin", {origin: server.url, storageTypes: "indexeddb"});
  await waitIn(tab.page, () => Module.sprintwayStorage.saves >= 3 && Module.sprintwayStorage.keeps, 10000,
               "a save into the new database");
  await reload(tab.page);
  checkEqual([await read(tab.page, "money"), await read(tab.page, "keys")], [500, 3],
             "what was saved before the data was cleared");
  noProblems(tab);
  await context.close();
}]);

// A second tab, found through Web Locks, or by the heartbeat of a browser without them.
const lockings = [
  ["Web Locks", undefined],
  ["a heartbeat, without Web Locks", () => {
    Object.defineProperty(Navigator.prototype, "locks", {get: () => undefined});
  }],
];
for (const [how, beforeLoad] of lockings) {
  tests.push([`a second tab plays in memory, says so, and leaves the first tab's values alone (${how})`,
              async () => {
    const context = await browser.createBrowserContext();
    const first = await open(context, {beforeLoad});
    checkEqual(await first.page.evaluate(() => navigator.locks === undefined), beforeLoad !== undefined,
               "Web Locks gone");
    await write(first.page, "money", 300);
    const second = await open(context, {beforeLoad});
    checkEqual(await storage(second.page),
               {canSave: false, keeps: false, reason: "second tab", owner: false},
               "the second tab's storage");
    checkEqual(await read(second.page, "money"), 300, "it starts from what the first tab saved");
    await write(second.page, "money", 999999);
    checkEqual(await read(second.page, "money"), 999999, "it plays on in memory");
    await second.page.close();
    await reload(first.page);
    checkEqual(await read(first.page, "money"), 300, "the second tab saved nothing");
    checkEqual((await storage(first.page)).canSave, true, "the first tab, reloaded, still saves");
    noProblems(first, second);
    await context.close();
  }]);
}

// Sound starts with the first gesture of each kind, and only then.
const gestures = [
  ["a click", (page) => page.mouse.click(100, 100)],
  ["a key", (page) => page.keyboard.press("ArrowLeft")],
  ["a tap", async (page) => {
    const cdp = await page.createCDPSession();
    const point = [{x: 200, y: 200}];
    await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: point});
    await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  }],
];
for (const [name, gesture] of gestures) {
  tests.push([`sound waits for the player's first gesture: ${name}`, async () => {
    const context = await browser.createBrowserContext();
    const tab = await open(context);
    const audio = () => tab.page.evaluate(() => ({
      state: Module.sprintwayAudio.state,
      context: Module.sprintwayAudio.context !== null,
      started: Module._page_audio_started() === 1,
    }));
    checkEqual(await tab.page.evaluate(() => Module._page_audio_muted()), 0, "the browser has Web Audio");
    check(await tab.page.evaluate(() => Module._page_play_tone()) > 0, "the tone plays");
    await new Promise((done) => setTimeout(done, 300));
    checkEqual(await audio(), {state: "waiting", context: false, started: false}, "before any gesture");
    await gesture(tab.page);
    await waitIn(tab.page, () => Module.sprintwayAudio.state === "running", 5000, "the audio context to run");
    await waitIn(tab.page, () => Module.sprintwayAudio.played > 4096, 5000, "the device to play frames");
    checkEqual((await audio()).started, true, "the output knows it plays");
    checkEqual(await tab.page.evaluate(() => Module.sprintwayAudio.context.sampleRate), 44100,
               "the device's rate");
    noProblems(tab);
    await context.close();
  }]);
}

// The desktop build's server-time server, from whichever preset has built it.
const source = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const serverTime = [process.env.SPRINTWAY_SERVERTIME, ...["asan", "dev", "release"].map(
    (preset) => join(source, "build", preset, "app/servertime/servertime"))].find((p) => p && existsSync(p));

function startServerTime() {
  return new Promise((done, fail) => {
    const child = spawn(serverTime, ["--port", "0", "--fixed-time", "2024-03-07T13:05:09"],
                        {stdio: ["ignore", "pipe", "inherit"]});
    child.stdout.setEncoding("utf8");
    child.stdout.once("data", (line) => {
      const port = /listening on 127\.0\.0\.1:(\d+)/.exec(line);
      const exited = new Promise((gone) => child.once("exit", gone));
      const stop = () => {
        child.kill("SIGTERM");
        return exited;
      };
      if (port) done({port: Number(port[1]), stop});
      else fail(new Error(`servertime said: ${line}`));
    });
    child.once("error", fail);
  });
}

// The page asks the way the game does (platform/web's request, the browser's fetch underneath).
async function get(page, url) {
  await page.evaluate((u) => Module.ccall("page_get", null, ["string"], [u]), url);
  await waitIn(page, () => Module._page_get_done() === 1, 10000, `an answer from ${url}`);
  return page.evaluate(() => ({
    text: Module.ccall("page_get_text", "string", [], []),
    error: Module.ccall("page_get_error", "string", [], []),
  }));
}

tests.push(["the page reads the server-time server from another origin, and copes with none", async () => {
  if (!serverTime) return "skip: no servertime built (the dev, asan or release preset builds it)";
  const clock = await startServerTime();
  try {
    const context = await browser.createBrowserContext();
    const tab = await open(context);
    checkEqual(await get(tab.page, `http://127.0.0.1:${clock.port}/`), {text: "03/07/2024 01:05:09 PM", error: ""},
               "the time, across origins");
    noProblems(tab);
    await clock.stop();
    const none = await get(tab.page, `http://127.0.0.1:${clock.port}/`);
    checkEqual(none.text, "", "no server, no time");
    check(none.error.startsWith("could not connect"), `the error without a server: ${none.error}`);
    check(await tab.page.evaluate(() => window.pageReady), "the page plays on");
    await context.close();
  } finally {
    await clock.stop();
  }
}]);

let code = 1;
try {
  code = await run(tests);
} finally {
  await browser.close();
  await server.close();
}
process.exit(code);
