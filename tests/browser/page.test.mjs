// The game's web page in headless chromium, as a player meets it: it loads without a console error
// and reaches the main menu; Free run, a road, the shop and Play start a run; the bot runs a minute on
// every road and its trace is the node build's, line for line; a real swipe changes lane and jumps,
// the keys steer, hiding the page pauses the run; coins won are still there after a reload.
// Skips while the page is not built (build/web/page/index.html).
//
// Usage: node page.test.mjs BUILD_DIR [--screens] [--frames N] [--only TEXT]
//   --screens  also saves docs/screens/web-*.png at 1280x720 and at a phone's landscape 844x390
//   --frames   the bot's frames on each road (default 3600: a minute at the fixed frame time)
import {spawnSync} from "node:child_process";
import {existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {dirname, join, resolve} from "node:path";
import {fileURLToPath} from "node:url";

import {check, checkEqual, haveChromium, launch, loadPuppeteer, openPage, patience, run, serve, SKIP, waitIn}
    from "./harness.mjs";

const args = process.argv.slice(2);
const build = resolve(args[0] || "build/web");
const screens = args.includes("--screens");
const framesAt = args.indexOf("--frames");
const botFrames = framesAt >= 0 ? Number(args[framesAt + 1]) : 3600;
const source = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const pageFolder = join(build, "page");
const nodeGame = join(build, "app/sprintway/sprintway.js");

if (!existsSync(join(pageFolder, "index.html"))) {
  console.log(`skip: no game page at ${join(pageFolder, "index.html")} yet (the sprintway_page target builds it)`);
  process.exit(SKIP);
}
const puppeteer = await loadPuppeteer();
if (!puppeteer || !haveChromium()) process.exit(SKIP);

const server = await serve(pageFolder);
const browser = await launch(puppeteer);
// No server clock: the daily tasks say they have no internet, as on a desktop without one.
const offline = "set=serverTime.url=offline:";

// Where the layouts put the buttons at the reference resolution, 1280x720, where the canvases' scale
// is 1: pixels from the top left.
const at1280 = {
  ButtonFreeRun: {x: 640, y: 349},
  LevelCity: {x: 340, y: 380},
  ButtonPlay_players: {x: 640, y: 556},
};

function parse(line) {
  return typeof line === "string" ? JSON.parse(line) : line;
}

// The game page with these query parameters, with what goes wrong on it recorded.
async function openGame(context, query, {viewport} = {}) {
  const opened = await openPage(context);
  // Everything the game says on the console, for the lines a test waits for.
  opened.said = [];
  opened.page.on("console", (message) => opened.said.push(message.text()));
  // The probes below build their tests from text.
  await opened.page.setBypassCSP(true);
  if (viewport) await opened.page.setViewport(viewport);
  await opened.page.goto(`${server.url}/index.html?${query}`);
  await waitIn(opened.page, () => window.sprintway && window.sprintway.frame > 0, 20000, "the first frame");
  return opened;
}

// The last trace line, parsed.
function last(page) {
  return page.evaluate(() => {
    const trace = window.sprintway.trace;
    const line = trace[trace.length - 1];
    return typeof line === "string" ? JSON.parse(line) : line;
  });
}

// Waits until the last trace line passes `test` (a function of the line, run in the page).
async function until(page, test, ms, what) {
  try {
    return await waitUntil(page, test, ms, what);
  } catch (error) {
    // The line it stopped at says why, as a run that ended does.
    throw new Error(`${error.message}; the last trace line: ${JSON.stringify(await last(page))}`);
  }
}

function waitUntil(page, test, ms, what) {
  return waitIn(page, (source) => {
    const trace = window.sprintway.trace;
    if (trace.length === 0) return false;
    const line = trace[trace.length - 1];
    return new Function("line", `return (${source})(line)`)(typeof line === "string" ? JSON.parse(line) : line);
  }, ms, what, test.toString());
}

// Waits until a trace line from the FROM-th on passes `test`: a jump may be over by the time the
// last line is read, since a slow page runs frames while the swipe's events are still being sent.
async function anySince(page, from, test, ms, what) {
  await waitIn(page, (source, start) => {
    const passes = new Function("line", `return (${source})(line)`);
    return window.sprintway.trace.slice(start).some((l) => passes(typeof l === "string" ? JSON.parse(l) : l));
  }, ms, what, test.toString(), from);
}

const traceLength = (page) => page.evaluate(() => window.sprintway.trace.length);

async function settle(page, ms) {
  await new Promise((done) => setTimeout(done, ms));
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
}

// Lets MS of the game's own time pass, not the wall's, before a tap: a slow page's frames are cut to
// a few hundredths of a second each, so its fades and panels take longer than they say.
async function settleGame(page, ms) {
  const last = () => {
    const trace = window.sprintway.trace;
    const line = trace[trace.length - 1];
    return line ? (typeof line === "string" ? JSON.parse(line) : line).time : 0;
  };
  const start = await page.evaluate(last);
  await waitIn(page, new Function("until", `return (${last.toString()})() >= until;`), ms * 10,
      "the game's time to pass", start + ms / 1000);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
}

// Waits until the game has said something containing `text` on the console.
async function saidWithin(game, text, ms) {
  for (const end = Date.now() + ms * patience; !game.said.some((line) => line.includes(text));) {
    if (Date.now() > end) throw new Error(`gave up after ${ms * patience} ms waiting for "${text}" on the console`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

async function noErrors({page, problems}) {
  const errors = await page.evaluate(() => window.sprintway.errors.slice());
  checkEqual(problems, [], "console errors or page errors");
  checkEqual(errors, [], "the game's own errors");
}

// Into a run on the City road from the game scene: the shop, then Play.
async function play(page, tap) {
  await until(page, (l) => l.currentGameMenu === "shopPlayer" && l.loadPercent === 100, 30000, "the shop");
  await settleGame(page, 1500);
  await tap(at1280.ButtonPlay_players);
  await until(page, (l) => l.currentGameMenu === "game" && !l.isGameOver, 10000, "the run to start");
}

async function swipe(cdp, from, to) {
  const steps = 6;
  await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [from]});
  for (let i = 1; i <= steps; ++i) {
    const point = {x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps};
    await cdp.send("Input.dispatchTouchEvent", {type: "touchMove", touchPoints: [point]});
  }
  await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
}

async function shot(page, name) {
  if (!screens) return;
  const folder = join(source, "docs/screens");
  mkdirSync(folder, {recursive: true});
  await page.screenshot({path: join(folder, `web-${name}.png`)});
  console.log(`     saved docs/screens/web-${name}.png`);
}

const tests = [
  ["the page loads without an error, reaches the main menu, and Free run, a road, the shop and Play start a run",
   async () => {
     const context = await browser.createBrowserContext();
     const game = await openGame(context, `trace=1&${offline}`);
     await game.page.bringToFront();
     await until(game.page, (l) => l.scene === "mainmenu", 20000, "the main menu");
     await settleGame(game.page, 1500);
     await shot(game.page, "main-menu-1280x720");
     const click = (point) => game.page.mouse.click(point.x, point.y);
     await click(at1280.ButtonFreeRun);
     await settle(game.page, 800);
     await click(at1280.LevelCity);
     await until(game.page, (l) => l.scene === "Game_Runner", 10000, "the game scene");
     await until(game.page, (l) => l.currentGameMenu === "shopPlayer" && l.loadPercent === 100, 30000, "the shop");
     await settleGame(game.page, 1500);
     await shot(game.page, "shop-1280x720");
     await click(at1280.ButtonPlay_players);
     await until(game.page, (l) => l.currentGameMenu === "game" && !l.isGameOver, 10000, "the run");
     await settle(game.page, 3000);
     await shot(game.page, "run-city-1280x720");
     await noErrors(game);
     await context.close();
   }],
];

// The node build's trace of the bot's run on `road`, one normalised JSON text a line.
function nodeTrace(road, work) {
  const traceFile = join(work, `${road}.jsonl`);
  const node = spawnSync("node", [nodeGame, "--headless", "--scene", "Game_Runner", "--bot", "--seed", "3",
                                  "--road", road, "--frames", String(botFrames), "--trace", traceFile,
                                  "--set", "serverTime.url=offline:", "--data-dir", join(work, `${road}-data`)],
                         {encoding: "utf8", timeout: 120000});
  checkEqual(node.status, 0, `the node build's run on ${road} (${(node.stderr || "").slice(-400)})`);
  return readFileSync(traceFile, "utf8").trim().split("\n").map((l) => JSON.stringify(JSON.parse(l)));
}

// One tab a road, side by side: a headless page is never in the background, so none pauses.
async function pageTrace(road) {
  const context = await browser.createBrowserContext();
  const game = await openGame(context, `bot=1&seed=3&road=${road}&scene=Game_Runner&frames=${botFrames}` +
                                       `&trace=1&${offline}`);
  await waitIn(game.page, (n) => window.sprintway.trace.length >= n, 240000, `${botFrames} frames on ${road}`,
               botFrames);
  const trace = await game.page.evaluate(
      () => window.sprintway.trace.map((l) => JSON.stringify(typeof l === "string" ? JSON.parse(l) : l)));
  await noErrors(game);
  await context.close();
  return trace;
}

tests.push([`the bot runs ${botFrames} frames on every road and its traces are the node build's`, async () => {
  if (!existsSync(nodeGame)) return `skip: no node build at ${nodeGame}`;
  const work = mkdtempSync(join(tmpdir(), "sprintway-trace-"));
  try {
    const roads = ["City", "Village", "Hutor"];
    const expected = roads.map((road) => nodeTrace(road, work));
    const got = await Promise.all(roads.map(pageTrace));
    roads.forEach((road, r) => {
      const lines = got[r].slice(0, expected[r].length);
      const first = lines.findIndex((line, i) => line !== expected[r][i]);
      check(first < 0, `${road}: the traces part at line ${first + 1}:\n  page: ${lines[first]}\n` +
                       `  node: ${expected[r][first]}`);
      checkEqual(lines.length, expected[r].length, `${road}: trace lines`);
    });
  } finally {
    rmSync(work, {recursive: true, force: true});
  }
}]);

tests.push(
  ["a real swipe changes lane and jumps, the keys steer, and hiding the page pauses the run", async () => {
    const context = await browser.createBrowserContext();
    // The debug keys' invulnerability (Q): a slow page must not run into the road's first obstacle
    // while the test steers, whatever lane that leaves the runner in.
    const game = await openGame(context, `scene=Game_Runner&road=City&seed=3&trace=1&${offline}` +
                                         `&set=debug.keys=1`,
                                {viewport: {width: 1280, height: 720, hasTouch: true}});
    const cdp = await game.page.createCDPSession();
    await play(game.page, async (point) => {
      await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [point]});
      await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
    });
    await game.page.keyboard.press("KeyQ");
    await saidWithin(game, "god.Q", 3000);
    const lane = async () => (await last(game.page)).runner[0];
    const centre = await lane();

    await swipe(cdp, {x: 700, y: 400}, {x: 450, y: 400});
    await until(game.page, new Function("l", `return l.runner[0] < ${centre} - 0.5`), 3000, "a lane to the left");
    // The lane change done first: on a slow page the check above holds while the runner is still
    // moving over. Then the height is read before the swipe, which may be under way by the next read.
    await settleGame(game.page, 300);
    const ground = (await last(game.page)).runner[1];
    const beforeJump = await traceLength(game.page);
    // A thumb drifts a little sideways: a drag with no sideways offset at all is no swipe in this game.
    await swipe(cdp, {x: 640, y: 500}, {x: 652, y: 250});
    await anySince(game.page, beforeJump, new Function("l", `return l.runner[1] > ${ground} + 0.5`), 3000, "a jump");

    const left = await lane();
    await game.page.keyboard.press("ArrowRight");
    await until(game.page, new Function("l", `return l.runner[0] > ${left} + 0.5`), 3000, "a key's lane change");

    // A run that has ended stands still anyway, and would prove nothing about the pause.
    check(!(await last(game.page)).isGameOver, "the run is still on when the page is hidden");
    // What a browser does when the tab goes to the background.
    await game.page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", {value: "hidden", configurable: true});
      Object.defineProperty(document, "hidden", {value: true, configurable: true});
      document.dispatchEvent(new Event("visibilitychange"));
      window.dispatchEvent(new Event("blur"));
    });
    await waitIn(game.page, () => window.sprintway.paused === true, 3000, "the run to pause");
    const before = await last(game.page);
    await settle(game.page, 800);
    const after = await last(game.page);
    checkEqual(after.score, before.score, "the score while the page is hidden");
    checkEqual(after.runner[2], before.runner[2], "the runner while the page is hidden");
    await noErrors(game);
    await context.close();
  }],

  ["coins won are still there after a reload", async () => {
    const context = await browser.createBrowserContext();
    const game = await openGame(context, `bot=1&seed=3&road=City&scene=Game_Runner&trace=1&${offline}`);
    await game.page.bringToFront();
    await until(game.page, (l) => l.money > 0, 60000, "the bot's first coins");
    const won = (await last(game.page)).money;
    // At once: what the last frame wrote must be saved already.
    await game.page.goto(`${server.url}/index.html?scene=Game_Runner&trace=1&${offline}`);
    await waitIn(game.page, () => window.sprintway && window.sprintway.trace.length > 0, 20000, "the reloaded page");
    const first = parse(await game.page.evaluate(() => window.sprintway.trace[0]));
    check(first.money >= won, `coins after the reload: ${first.money}, before it ${won}`);
    await noErrors(game);
    await context.close();
  }],
);

if (screens) {
  tests.push(["screenshots at a phone's landscape, 844x390, with touch", async () => {
    const context = await browser.createBrowserContext();
    const game = await openGame(context, `scene=Game_Runner&road=Village&seed=3&trace=1&${offline}`,
                                {viewport: {width: 844, height: 390, hasTouch: true, isMobile: true}});
    await until(game.page, (l) => l.currentGameMenu === "shopPlayer" && l.loadPercent === 100, 30000, "the shop");
    await settleGame(game.page, 1500);
    await shot(game.page, "shop-844x390");
    const cdp = await game.page.createCDPSession();
    // The canvases scale by the mean of the width's and the height's ratios to 1280x720.
    const scale = Math.sqrt((844 / 1280) * (390 / 720));
    const point = {x: 422, y: 390 - 164 * scale};
    await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [point]});
    await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
    await until(game.page, (l) => l.currentGameMenu === "game" && !l.isGameOver, 10000, "the run");
    await settle(game.page, 3000);
    await shot(game.page, "run-village-844x390");
    await noErrors(game);
    await context.close();
  }]);
}

// --only TEXT runs the tests whose names contain TEXT.
const onlyAt = args.indexOf("--only");
const chosen = onlyAt >= 0 ? tests.filter(([name]) => name.includes(args[onlyAt + 1])) : tests;

let code = 1;
try {
  code = await run(chosen);
} finally {
  await browser.close();
  await server.close();
}
process.exit(code);
