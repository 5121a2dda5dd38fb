// What keeping the stored values in IndexedDB costs a frame, on the platform test page in headless
// chromium: the synchronous part of a frame that wrote a value (SQLite's flush, then the copy of the
// changed files handed to IndexedDB), with each copy let finish before the next frame as in play; the
// same frames while a copy is still on its way (they only mark it for later); a frame that wrote
// nothing; and how long a copy takes to be stored. Prints "name value" lines.
// Usage: node storage-figures.mjs FOLDER (build/web/tests/browser)
import {launch, loadPuppeteer, serve, waitIn} from "../../tests/browser/harness.mjs";

const folder = process.argv[2] || "build/web/tests/browser";
const puppeteer = await loadPuppeteer();
if (!puppeteer) process.exit(77);
const server = await serve(folder);
const browser = await launch(puppeteer);
try {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`${server.url}/platform.html`);
  await waitIn(page, () => window.pageReady, 10000, "the page");
  const figures = await page.evaluate(async () => {
    const write = (i) => {
      Module.ccall("page_set_int", null, ["string", "number"], ["money", i]);
      Module._page_frame(1 / 60);
    };
    const storage = Module.sprintwayStorage;
    const settled = async (saves) => {
      while (storage.saves < saves) await new Promise((done) => setTimeout(done, 1));
    };
    // The journal at its usual size first.
    for (let i = 0; i < 300; ++i) write(i);
    await settled(storage.saves + 1);
    await new Promise((done) => setTimeout(done, 200));

    const n = 100;
    let alone = 0, stored = 0;
    for (let i = 0; i < n; ++i) {
      const before = storage.saves;
      const t0 = performance.now();
      write(1000 + i);
      alone += performance.now() - t0;
      await settled(before + 1);
      stored += performance.now() - t0;
    }
    let t0 = performance.now();
    for (let i = 0; i < n; ++i) write(2000 + i);
    const crowded = (performance.now() - t0) / n;
    await new Promise((done) => setTimeout(done, 200));
    t0 = performance.now();
    for (let i = 0; i < n; ++i) Module._page_frame(1 / 60);
    const clean = (performance.now() - t0) / n;
    let bytes = 0;
    for (const name of FS.readdir("/data"))
      if (name !== "." && name !== "..") bytes += FS.stat("/data/" + name).size;
    return {alone: alone / n, stored: stored / n, crowded, clean, bytes};
  });
  console.log(`dirty_frame_ms ${figures.alone.toFixed(3)}`);
  console.log(`dirty_frame_while_saving_ms ${figures.crowded.toFixed(3)}`);
  console.log(`clean_frame_ms ${figures.clean.toFixed(4)}`);
  console.log(`copy_stored_ms ${figures.stored.toFixed(2)}`);
  console.log(`data_folder_bytes ${figures.bytes}`);
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
