// The game page's figures in headless chromium (software WebGL2), for scripts/web-page-bench.sh:
// the time from opening the page to the main menu, and the frames per second of the bot's run at
// 1280x720 with the frame-rate cap lifted. Prints "name value" lines.
// Usage: node page-figures.mjs PAGE_FOLDER SECONDS
import {launch, loadPuppeteer, serve, waitIn} from "../../tests/browser/harness.mjs";

const [folder, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText || 20);
const puppeteer = await loadPuppeteer();
if (!puppeteer) process.exit(77);
const server = await serve(folder);
// The way to the menu at the display's pace, as a player's browser draws it: with the frame rate
// unlimited, software WebGL queues hundreds of frames behind the page and then stalls for seconds
// while it draws them, which no player sees.
let browser = await launch(puppeteer);
const offline = "set=serverTime.url=offline:";

async function fresh(query) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const started = performance.now();
  await page.goto(`${server.url}/index.html?${query}`);
  return {context, page, started};
}

try {
  const menu = [];
  for (let i = 0; i < 3; ++i) {
    const {context, page, started} = await fresh(`trace=1&${offline}`);
    await waitIn(page, () => window.sprintway && window.sprintway.trace.some(
        (l) => (typeof l === "string" ? JSON.parse(l) : l).scene === "mainmenu"), 60000, "the main menu");
    menu.push(performance.now() - started);
    await context.close();
  }
  menu.sort((a, b) => a - b);
  console.log(`menu_ms_best ${menu[0].toFixed(0)}`);
  console.log(`menu_ms_median ${menu[1].toFixed(0)}`);

  await browser.close();
  // Frames as fast as the page can make them, as the desktop's under Xvfb.
  browser = await launch(puppeteer, {extraArgs: ["--disable-gpu-vsync", "--disable-frame-rate-limit"]});
  const {context, page} = await fresh(`bot=1&seed=3&road=City&scene=Game_Runner&${offline}`);
  await page.bringToFront();
  // Timed once the run is under way: loading and the shop are not the running game.
  await waitIn(page, () => window.sprintway && window.sprintway.frame > 600, 120000, "the bot's run");
  const sample = () => page.evaluate(() => [window.sprintway.frame, performance.now()]);
  const [f0, t0] = await sample();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const [f1, t1] = await sample();
  console.log(`page_fps ${((f1 - f0) / ((t1 - t0) / 1000)).toFixed(1)}`);
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
