// What the browser tests share: a folder served on a free loopback port, one headless chromium
// (software WebGL2), pages that collect their console errors and uncaught exceptions, and a runner
// that prints each test and a closing "N passed, N failed" line. Exit codes: 0 all passed, 1 a
// failure, 77 nothing could run (no puppeteer-core, no chromium, or nothing to test yet).
import {createServer} from "node:http";
import {existsSync} from "node:fs";
import {readFile, stat} from "node:fs/promises";
import {extname, join, normalize, resolve, sep} from "node:path";

export const SKIP = 77;
export const chromiumPath = process.env.SPRINTWAY_CHROMIUM || "/usr/bin/chromium";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
  ".css": "text/css",
};

// Serves `folder` read-only on 127.0.0.1; `{url, close, bytes}` (bytes: how much each path sent).
export async function serve(folder) {
  const root = resolve(folder);
  const bytes = new Map();
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
      if (path === "/favicon.ico") {
        // Asked for by the browser itself, whatever the page says.
        response.writeHead(204);
        response.end();
        return;
      }
      const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
      if (file !== root && !file.startsWith(root + sep)) throw new Error("outside");
      if (!(await stat(file)).isFile()) throw new Error("not a file");
      const body = await readFile(file);
      bytes.set(path, body.length);
      response.writeHead(200, {
        "Content-Type": types[extname(file)] || "application/octet-stream",
        "Cache-Control": "no-store",
      });
      response.end(body);
    } catch {
      response.writeHead(404, {"Content-Type": "text/plain"});
      response.end("not found");
    }
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const {port} = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    bytes,
    close: () => new Promise((done) => {
      server.closeAllConnections();
      server.close(done);
    }),
  };
}

// puppeteer-core, or null (with the reason printed) when it is not installed.
export async function loadPuppeteer() {
  try {
    return (await import("puppeteer-core")).default;
  } catch (error) {
    console.log(`skip: puppeteer-core is not installed (scripts/install-deps.sh installs it): ${error.message}`);
    return null;
  }
}

// `extraArgs`: more chromium switches (a benchmark lifts the frame-rate cap).
export async function launch(puppeteer, {width = 1280, height = 720, extraArgs = []} = {}) {
  return puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    defaultViewport: {width, height},
    args: [
      "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--no-sandbox", "--no-first-run", "--no-default-browser-check", "--mute-audio",
      // Frames and timers go on in a page that is not in front (the tests open several).
      "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
      "--disable-backgrounding-occluded-windows",
      ...extraArgs,
    ],
  });
}

// A page of `context` (a browser or a browser context) that records what went wrong on it.
export async function openPage(context, {beforeLoad} = {}) {
  const page = await context.newPage();
  const problems = [];
  page.on("console", (message) => {
    if (message.type() !== "error") return;
    const where = message.location()?.url;
    problems.push(`console.error: ${message.text()}${where ? ` (${where})` : ""}`);
  });
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("requestfailed", (request) => {
    // The server-time server may well be absent: the game copes, and so does this test.
    if (!request.url().startsWith("http://127.0.0.1")) return;
    problems.push(`request failed: ${request.url()} ${request.failure()?.errorText}`);
  });
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  return {page, problems};
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

export function checkEqual(actual, expected, message) {
  const a = JSON.stringify(actual), e = JSON.stringify(expected);
  if (a !== e) throw new Error(`${message}: got ${a}, expected ${e}`);
}

// Runs the tests one after another: `tests` is a list of [name, async (shared) => {...}]; a test
// that returns the string "skip: ..." is skipped. Exits the process with the result.
export async function run(tests, shared) {
  let passed = 0, failed = 0, skipped = 0;
  for (const [name, test] of tests) {
    const started = Date.now();
    try {
      const result = await test(shared);
      if (typeof result === "string" && result.startsWith("skip")) {
        skipped++;
        console.log(`SKIP ${name}: ${result}`);
      } else {
        passed++;
        console.log(`ok   ${name} (${Date.now() - started} ms)`);
      }
    } catch (error) {
      failed++;
      console.log(`FAIL ${name}: ${error.stack || error}`);
    }
  }
  console.log(`${passed} passed, ${failed} failed, ${skipped} skipped`);
  return failed > 0 ? 1 : passed === 0 ? SKIP : 0;
}

export function haveChromium() {
  if (existsSync(chromiumPath)) return true;
  console.log(`skip: no chromium at ${chromiumPath} (scripts/install-deps.sh installs it)`);
  return false;
}

// Polls `probe` in the page until it returns something truthy, or fails after `ms`.
// How much longer than on a fast machine a wait may take: software WebGL on a machine of two cores,
// shared with the page's own threads, draws a few frames a second. A wait ends as soon as its probe
// holds, so only a failing test takes the longer.
export const patience = Number(process.env.SPRINTWAY_BROWSER_PATIENCE || 4);

export async function waitIn(page, probe, ms, what, ...args) {
  const timeout = ms * patience;
  try {
    return await page.waitForFunction(probe, {timeout, polling: 50}, ...args);
  } catch {
    throw new Error(`gave up after ${timeout} ms waiting for ${what}`);
  }
}
