// The page's side of the game: what its tests read (window.sprintway), where errors go, and the
// loading bar fed by the data package's download until the game's own start-up screen takes over.
(function () {
  const page = window.sprintway = window.sprintway || {};
  page.frame = page.frame || 0;
  page.trace = page.trace || [];
  page.errors = page.errors || [];
  page.paused = !!page.paused;

  // The game's last words on stderr, for when it stops before its first frame.
  let lastError = "";
  let failed = false;
  const report = (text) => {
    failed = true;
    page.errors.push(String(text));
    console.error(text);
    // A player still looking at the loading screen is told why it goes no further.
    const percent = document.getElementById("loading-percent");
    if (percent) percent.textContent = "The game could not start: " + (lastError || text);
  };
  window.addEventListener("error", (e) => report(e.error && e.error.stack ? e.error.stack : e.message));
  window.addEventListener("unhandledrejection", (e) => report("unhandled rejection: " + e.reason));
  Module.onAbort = (what) => report("aborted: " + what);
  Module.onExit = (code) => { if (code !== 0) report("exited with code " + code); };
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => {
    if (/^sprintway: |^\[error\]/.test(text)) lastError = text.replace(/^sprintway: /, "");
    console.warn(text);
  };

  const bar = () => document.getElementById("loading-bar");
  const percent = () => document.getElementById("loading-percent");
  const show = (fraction) => {
    if (failed) return;
    const p = Math.round(100 * Math.min(1, Math.max(0, fraction)));
    if (bar()) bar().style.width = p + "%";
    if (percent()) percent().textContent = p + "%";
  };
  // Emscripten reports the download as "Downloading data... (loaded/total)".
  Module.setStatus = (text) => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
    if (m) show(Number(m[1]) / Math.max(1, Number(m[2])));
    else if (!text) show(1);
  };
  // The game draws its own progress from its first frame on.
  const hideWhenDrawing = () => {
    if (page.frame > 0) {
      const loading = document.getElementById("loading");
      if (loading) loading.remove();
    } else {
      requestAnimationFrame(hideWhenDrawing);
    }
  };
  requestAnimationFrame(hideWhenDrawing);
})();
